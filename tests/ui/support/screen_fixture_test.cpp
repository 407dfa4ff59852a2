/*
 * Opens the fixture's test company and checks that the session carries its profile and that its
 * documents and employees are not empty.
 */
#include "core/data_providers/app_lists.h"
#include "support/screen_fixture.h"

namespace {

class ScreenFixtureTest : public ScreenFixture {};

TEST_F(ScreenFixtureTest, TheTestCompanyOpensWithItsBooks) {
    AppContext& ctx = openTestCompany();
    // Stops here if there is no profile, as the next line dereferences it.
    ASSERT_TRUE(session().value()->profile.has_value());
    EXPECT_EQ(session().value()->profile->name, TestCompany::name);
    EXPECT_FALSE(ctx.localStore().list("documents", {}).empty());
    EXPECT_FALSE(ctx.localStore().list("employees", {}).empty());
}

} // namespace
