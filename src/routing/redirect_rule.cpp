/*
 * Checks the session for what is still missing, in a fixed order that lets each later test rely on
 * the earlier ones: the mode is read only once it is known to exist.
 */
#include "routing/redirect_rule.h"

#include <array>

namespace {

// Answering none at the target itself is what lets Router's redirect loop end there.
std::optional<QString> unless(const QString& path, const QString& target) {
    if (path == target)
        return std::nullopt;
    return target;
}

bool isEntryPath(const QString& path) {
    static const std::array<QString, 5> entries{"/welcome", "/login", "/register", "/onboarding", "/splash"};
    return std::find(entries.begin(), entries.end(), path) != entries.end();
}

} // namespace

std::optional<QString> redirectFor(const std::optional<AppSession>& session, const QString& path) {
    if (!session)
        return unless(path, "/splash");
    if (!session->mode)
        return unless(path, "/welcome");
    if (*session->mode == StorageMode::offline && !session->profile)
        return unless(path, "/onboarding");
    if (*session->mode == StorageMode::online && !session->isAuthenticated) {
        if (path == "/login" || path == "/register")
            return std::nullopt;
        return QString("/login");
    }
    if (isEntryPath(path))
        return QString("/");
    return std::nullopt;
}
