/*
 * Presses Escape on the onboarding and registration pages and counts the clicks this causes on
 * their back button. An untouched page is left at once; after typing, a dialog comes first and
 * only discarding lets the click through. escapeAndAnswer() works that dialog by keys alone, finds
 * it with openDialog(), and activates the page again so that the next key goes there.
 */
#include "auth_screen_fixture.h"
#include "features/auth/presentation/back_heading.h"
#include "features/auth/presentation/onboarding_screen.h"
#include "features/auth/presentation/register_screen.h"
#include "shared/widgets/app_dialog.h"
#include "support/keyboard.h"

#include <QApplication>
#include <QSignalSpy>

#include <functional>

namespace {

using namespace keyboard;

class TypedInputEscapeTest : public AuthScreenFixture {
protected:
    // The question open over the page, if any.
    static AppDialog* openDialog() {
        // A dialog can be a window of its own or a child inside another window, where
        // topLevelWidgets() does not list it, hence the two searches. Hidden dialogs are skipped,
        // so one that was answered but not yet deleted does not count as open.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<AppDialog*>(top); dialog && dialog->isVisible())
                return dialog;
        for (QWidget* top : QApplication::topLevelWidgets())
            for (AppDialog* dialog : top->findChildren<AppDialog*>())
                if (dialog->isVisible())
                    return dialog;
        return nullptr;
    }

    // Escape, then Return on what the question opened on, or on "Discard changes" one Tab on.
    void escapeAndAnswer(QWidget* page, bool discard) {
        press(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([] { return openDialog() != nullptr; }));
        AppDialog* asking = openDialog();
        EXPECT_EQ(asking->windowTitle(), "Leave without saving?");
        activate(asking);
        // Return without a Tab has to keep the page and its text.
        if (discard)
            tab();
        press(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([] { return openDialog() == nullptr; }));
        settle();
        activate(page);
    }
};

TEST_F(TypedInputEscapeTest, EscapeAsksBeforeAPageDropsWhatWasTypedAndLeavesAnUntouchedPageAtOnce) {
    using MakePage = std::function<std::unique_ptr<QWidget>(ScreenContext&)>;
    const MakePage onboarding = [](ScreenContext& s) { return std::make_unique<OnboardingScreen>(s); };
    const MakePage registration = [](ScreenContext& s) { return std::make_unique<RegisterScreen>(s); };
    const struct {
        const char* page;
        MakePage make;
        QString field;
    } cases[] = {
        {"set up your business", onboarding, "Business name *"},
        {"set up your business", onboarding, "Phone"},
        {"create your account", registration, "Your full name"},
        {"create your account", registration, "Business name *"},
    };
    DoubleClickInterval settled(0);
    ScreenContext& screens = screensFor(start({entry("a", std::nullopt, "offline")}, "a"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.page) + ", " + c.field.toStdString());
        std::unique_ptr<QWidget> page = c.make(screens);
        show(page);
        activate(page.get());
        // The page stays up in this test even when it is left, so clicks on its back button stand
        // for leaving.
        QSignalSpy left(page->findChild<BackHeading*>()->backButton(), &QPushButton::clicked);
        QLineEdit* box = fieldLabelled(page.get(), c.field)->lineEdit();
        box->setFocus(Qt::TabFocusReason);

        press(Qt::Key_Escape);
        settle();
        EXPECT_EQ(openDialog(), nullptr);
        EXPECT_EQ(left.count(), 1); // nothing typed: gone on one Escape

        write("Thandi");
        escapeAndAnswer(page.get(), false);
        // The count runs on through the case: 1 from the untouched page, still 1 after staying, 2
        // after discarding.
        EXPECT_EQ(left.count(), 1);
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(box->text(), "Thandi");

        escapeAndAnswer(page.get(), true);
        EXPECT_EQ(left.count(), 2);
    }
}

} // namespace
