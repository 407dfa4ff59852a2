/*
 * Sets up an offline business that has no name yet through the onboarding page, and checks both
 * ways out: finishing and going back. open() registers the nameless entry and chooses offline mode
 * before the page is built. Results are read from the session value and the registry, which
 * outlive the page.
 */
#include "features/auth/presentation/onboarding_screen.h"

#include "auth_screen_fixture.h"
#include "features/auth/presentation/back_heading.h"

namespace {

class OnboardingScreenTest : public AuthScreenFixture {
protected:
    OnboardingScreen* open() {
        AppContext& ctx = start({entry("a", std::nullopt, "offline")}, "a");
        awaitTask(session().chooseMode(StorageMode::offline));
        screen = std::make_unique<OnboardingScreen>(screensFor(ctx));
        return show(screen);
    }

    std::unique_ptr<OnboardingScreen> screen;
};

TEST_F(OnboardingScreenTest, CreatingTheBooksSetsUpTheBusinessAndThenStoresTheLogo) {
    open();
    nameBusiness(screen.get(), "Acme Traders");
    pickLogo(screen.get());
    // The guarded pointer turns null when the page is destroyed, so the wait below ends only once
    // the page has gone and the profile has its logo path.
    const QPointer<OnboardingScreen> shown = leaveOnSessionChange(screen);
    QTest::mouseClick(visibleButton(shown, "Create my books"), Qt::LeftButton);

    ASSERT_TRUE(
        waitUntil([&] { return !shown && value().profile && value().profile->logoPath.has_value(); }));
    EXPECT_TRUE(value().isAuthenticated);
    EXPECT_EQ(value().mode, StorageMode::offline);
    EXPECT_EQ(value().profile->name, "Acme Traders");
    EXPECT_EQ(registry->state().active().name(), "Acme Traders");
}

TEST_F(OnboardingScreenTest, BackLeavesTheStorageModeUnchosen) {
    open();
    QPushButton* back = screen->findChild<BackHeading*>()->backButton();
    EXPECT_EQ(back->toolTip(), "Back");
    QTest::mouseClick(back, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return session().value() && !value().mode; }));
    EXPECT_FALSE(value().profile);
}

} // namespace
