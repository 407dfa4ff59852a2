/*
 * Checks the choice of storage mode for a new business, and the way back to another business if
 * there is one. open() starts the app on the given registry entries and shows the page, and card()
 * finds a card by the text of one of its labels. Outcomes are read from the session and the
 * registry.
 */
#include "features/auth/presentation/welcome_screen.h"

#include "auth_screen_fixture.h"
#include "features/auth/presentation/mode_card.h"

#include <QLabel>
#include <QTest>

namespace {

const QString cancelText = "Cancel and go back to my other business";

class WelcomeScreenTest : public AuthScreenFixture {
protected:
    WelcomeScreen* open(std::vector<BusinessEntry> entries, const std::string& activeId) {
        AppContext& ctx = start(std::move(entries), activeId);
        screen = std::make_unique<WelcomeScreen>(screensFor(ctx));
        return show(screen);
    }

    ModeCard* card(const QString& title) {
        for (auto* candidate : screen->findChildren<ModeCard*>())
            for (auto* label : candidate->findChildren<QLabel*>())
                if (label->text() == title)
                    return candidate;
        return nullptr;
    }

    std::unique_ptr<WelcomeScreen> screen;
};

TEST_F(WelcomeScreenTest, TappingACardChoosesItsStorageMode) {
    struct Case {
        QString title;
        StorageMode mode;
    };
    for (const Case& c : {Case{"This computer only", StorageMode::offline},
                          Case{"Online, many devices", StorageMode::online}}) {
        SCOPED_TRACE(c.title.toStdString());
        open({entry("a")}, "a");
        ModeCard* chosen = card(c.title);
        ASSERT_NE(chosen, nullptr);
        // The click lands 8 pixels in from the bottom right corner, so the card has to react near
        // its edge and not just on its title.
        QTest::mouseClick(chosen, Qt::LeftButton, {}, QPoint(chosen->width() - 8, chosen->height() - 8));
        ASSERT_TRUE(waitUntil([&] { return session().value() && value().mode.has_value(); }));
        EXPECT_EQ(*value().mode, c.mode);
        // The chosen mode stays in the session, so the next card gets a new app. The page goes
        // before the context it was built on.
        screen.reset();
        context.reset();
    }
}

TEST_F(WelcomeScreenTest, TheWayBackIsOfferedOnlyWhileAnotherBusinessIsRegistered) {
    open({entry("a")}, "a");
    EXPECT_EQ(visibleButton(screen.get(), cancelText), nullptr);

    // Added while the page is open: the button has to appear without the page being built again.
    registry->add(entry("b", "Beta", "offline"));
    EXPECT_NE(visibleButton(screen.get(), cancelText), nullptr);
}

TEST_F(WelcomeScreenTest, GoingBackAbandonsTheUnnamedNewBusiness) {
    open({entry("a", "Acme", "offline"), entry("new")}, "new");
    QTest::mouseClick(visibleButton(screen.get(), cancelText), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return registry->state().activeId() == "a"; }));
    EXPECT_FALSE(registry->state().byId("new"));
}

} // namespace
