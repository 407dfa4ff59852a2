#pragma once

#include "core/database/storage_mode.h"
#include "core/services/business_profile.h"

#include <optional>
#include <string>
#include <vector>

// The session of the open business: its storage mode, whether its user counts as
// signed in, who the user is, the business profile and the user's permissions.
struct AppSession {
    std::optional<StorageMode> mode;
    bool isAuthenticated = false;
    std::optional<std::string> userId;
    std::optional<std::string> userEmail;
    std::optional<std::string> userName;
    std::optional<BusinessProfile> profile;
    std::vector<std::string> permissions;

    bool isOnline() const { return mode == StorageMode::online; }
    // `permission` is "resource:action"; granted by "*", itself, "resource:*" or "*:action".
    bool can(const std::string& permission) const;
};
