#include "core/database/sqlite_connection.h"
#include "routing/splash_screen.h"
#include "support/app_context_fixture.h"
#include "support/older_business_file.h"

#include <gtest/gtest.h>

namespace {

class SplashScreenTest : public AppContextFixture {};

TEST_F(SplashScreenTest, SaysTheBooksAreBeingPreparedThenWhyTheyCannotBeOpened) {
    const BusinessEntry business = entry("default");
    makeOlderBusinessFile(at(business.file()));
    SqliteConnection otherWindow(at(business.file()));
    otherWindow.exec("BEGIN EXCLUSIVE");
    start({business}, "default");

    SplashScreen splash(session());
    EXPECT_EQ(splash.text(), "Opening your books...");
    EXPECT_EQ(splash.note(),
              "Preparing your books for this version of Quillmere. This happens once and can take a minute.");

    ASSERT_TRUE(waitUntil([&] { return session().error() != nullptr; }, 15000));
    EXPECT_EQ(splash.text(), "This business is open in another Quillmere window.");
    EXPECT_EQ(splash.note(), QString());
    otherWindow.exec("ROLLBACK");
}

TEST_F(SplashScreenTest, CurrentBooksOpenWithoutANote) {
    start({entry("default")}, "default");
    SplashScreen splash(session());
    EXPECT_EQ(splash.text(), "Opening your books...");
    EXPECT_EQ(splash.note(), QString());
}

} // namespace
