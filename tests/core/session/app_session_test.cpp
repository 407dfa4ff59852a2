/*
 * Checks how a session decides what its user may do. The first test sets permissions by hand and
 * asks can; the others let the controller build the session from the meta values and tokens of the
 * open business. Stored values reach the session only when it is built again, so the tests call
 * chooseMode or build after changing them.
 */
#include "core/network/api_exception.h"
#include "core/session/app_session.h"
#include "support/app_context_fixture.h"

namespace {

TEST(AppSessionCan, GrantsByExactNameOrWildcard) {
    const struct {
        std::vector<std::string> granted;
        bool allowed;
    } cases[] = {
        {{"*"}, true},
        {{"business:write"}, true},
        {{"business:*"}, true},
        {{"*:write"}, true},
        {{"business:read", "documents:write", "*:read"}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        AppSession session;
        session.permissions = c.granted;
        EXPECT_EQ(session.can("business:write"), c.allowed) << testing::PrintToString(c.granted);
    }
}

using SessionLoadTest = AppContextFixture;

TEST_F(SessionLoadTest, PermissionsAndModeComeFromTheBusinessSettings) {
    AppContext& ctx = start({entry("a", "A")}, "a");
    LocalStore& store = ctx.localStore();

    store.setMeta("mode", "offline");
    awaitTask(session().chooseMode(StorageMode::offline));
    EXPECT_EQ(value().permissions, std::vector<std::string>{"*"});
    EXPECT_TRUE(value().can("business:write"));
    EXPECT_FALSE(value().isAuthenticated);

    awaitTask(session().chooseMode(StorageMode::online));
    // Nothing has been stored under permissions yet, and online that means no rights, whereas
    // offline grants the wildcard.
    EXPECT_TRUE(value().permissions.empty());
    EXPECT_FALSE(value().can("business:write"));

    // Splitting at the commas gives four pieces, two of them empty; the empty ones must be
    // dropped.
    store.setMeta("permissions", "documents:read,,business:*,");
    awaitTask(session().chooseMode(StorageMode::online));
    EXPECT_EQ(value().permissions, (std::vector<std::string>{"documents:read", "business:*"}));

    // The mode is matched by exact case, so this value counts as no mode chosen.
    store.setMeta("mode", "Online");
    registry->switchTo("a");
    session().build();
    EXPECT_EQ(value().mode, std::nullopt);
}

TEST_F(SessionLoadTest, AnOnlineBusinessWithATokenButNoProfileIsSignedInWithoutARefresh) {
    AppContext& ctx = start({entry("a", "A", "online")}, "a");
    ctx.tokenStore().save("access", "refresh");
    awaitTask(session().chooseMode(StorageMode::online));
    // Lets pending work finish first, so that a refresh begun in the background would show up in
    // the count below.
    settle();
    EXPECT_TRUE(value().isAuthenticated);
    EXPECT_EQ(server.count("POST", "/auth/switch"), 0u);
    EXPECT_THROW(awaitTask(session().refreshMemberships()), ApiException);
}

} // namespace
