#pragma once

#include "core/session/app_session.h"

#include <QString>

#include <optional>

// Where the session sends a user who asks for `path`: the splash screen while there
// is no session, the welcome, set-up or sign-in screen while one is missing, and the
// dashboard instead of those once the books are open. None means stay.
std::optional<QString> redirectFor(const std::optional<AppSession>& session, const QString& path);
