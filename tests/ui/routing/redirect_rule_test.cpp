/*
 * Checks redirectFor() against a table of sessions and paths. Each row gives a session, the path
 * asked for and the path to go to instead, an empty result meaning that the path is kept. The
 * helpers build the offline and online sessions, each varying in one fact only.
 */
#include "routing/redirect_rule.h"

#include <gtest/gtest.h>

namespace {

// Signed in both ways, so the profile alone decides between the set-up page and the rest.
AppSession offline(bool withProfile) {
    AppSession session{.mode = StorageMode::offline, .isAuthenticated = true};
    if (withProfile)
        session.profile = BusinessProfile{};
    return session;
}

// The profile is present even when signed out, which leaves the sign-in as the only difference.
AppSession online(bool signedIn) {
    return AppSession{.mode = StorageMode::online, .isAuthenticated = signedIn, .profile = BusinessProfile{}};
}

struct RedirectCase {
    const char* name;
    // Empty while the session is still loading, which differs from an AppSession without a mode:
    // on "/splash" the first stays and the second goes to "/welcome".
    std::optional<AppSession> session;
    QString path;
    std::optional<QString> expected;
};

class RedirectRuleTest : public ::testing::TestWithParam<RedirectCase> {};

TEST_P(RedirectRuleTest, SendsTheUserWhereTheSessionSays) {
    const RedirectCase& c = GetParam();
    EXPECT_EQ(redirectFor(c.session, c.path), c.expected) << c.name;
}

const std::optional<QString> stay;

// Tests are named by index, from case0, because a test name may not hold the spaces and colons of
// the row's own text; that text is printed on failure instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, RedirectRuleTest,
    ::testing::Values(
        RedirectCase{"loading sends the start to the splash", std::nullopt, "/", QString("/splash")},
        RedirectCase{"loading stays on the splash", std::nullopt, "/splash", stay},
        RedirectCase{"no mode: welcome", AppSession{}, "/splash", QString("/welcome")},
        RedirectCase{"no mode: login is out of reach", AppSession{}, "/login", QString("/welcome")},
        RedirectCase{"no mode: stays on welcome", AppSession{}, "/welcome", stay},
        RedirectCase{"offline without profile: set-up", offline(false), "/settings/backup", QString("/onboarding")},
        RedirectCase{"offline without profile: stays on set-up", offline(false), "/onboarding", stay},
        RedirectCase{"offline with profile leaves set-up", offline(true), "/onboarding", QString("/")},
        RedirectCase{"offline with profile keeps a shell page", offline(true), "/settings/backup", stay},
        RedirectCase{"signed out: sales needs a sign-in", online(false), "/sales", QString("/login")},
        RedirectCase{"signed out: registration stays", online(false), "/register", stay},
        RedirectCase{"signed out: sign-in stays", online(false), "/login", stay},
        RedirectCase{"signed in leaves the sign-in", online(true), "/login", QString("/")},
        RedirectCase{"signed in leaves the splash", online(true), "/splash", QString("/")},
        RedirectCase{"signed in leaves the welcome", online(true), "/welcome", QString("/")},
        RedirectCase{"signed in keeps the dashboard", online(true), "/", stay},
        RedirectCase{"signed in keeps a document", online(true), "/sales/doc/42", stay}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
