/*
 * Decides whether the session's granted permissions, wildcards included, cover a requested one.
 */
#include "core/session/app_session.h"

#include <algorithm>

bool AppSession::can(const std::string& permission) const {
    const auto colon = permission.find(':');
    const std::string resource = permission.substr(0, colon);
    // Without a colon, the whole text serves as both resource and action.
    const std::string action =
        colon == std::string::npos ? permission : permission.substr(permission.rfind(':') + 1);
    return std::any_of(permissions.begin(), permissions.end(), [&](const std::string& granted) {
        return granted == "*" || granted == permission || granted == resource + ":*" ||
               granted == "*:" + action;
    });
}
