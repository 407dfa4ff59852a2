/*
 * Asks questions through confirmDialog and checks the answer its task delivers, the dialog's look
 * and the button that holds the focus at the start. Each case starts the task, finds the open
 * dialog among the window's children, answers it by mouse, keyboard or direct call, and only then
 * awaits the result. That order matters, because the awaited answer comes from what the test does
 * to the dialog in between.
 */
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/focus_ring.h"
#include "support/await_task.h"
#include "support/keyboard.h"
#include "ui/shared/widgets/find_button.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(ConfirmDialog, OnlyTheConfirmingButtonGivesTrue) {
    const struct {
        const char* way;
        std::function<void(QDialog&)> answer;
        bool confirmed;
    } cases[] = {
        {"confirm", [](QDialog& dialog) { QTest::mouseClick(findButton(&dialog, "Delete"), Qt::LeftButton); }, true},
        {"Cancel", [](QDialog& dialog) { QTest::mouseClick(findButton(&dialog, "Cancel"), Qt::LeftButton); }, false},
        {"Escape", [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }, false},
        {"close", [](QDialog& dialog) { dialog.close(); }, false},
    };
    for (const auto& c : cases) {
        QWidget window;
        window.resize(900, 600);
        window.show();
        // The task is kept in a variable while the dialog is open and is moved into awaitTask once
        // the dialog has been answered.
        auto result = confirmDialog(&window, "Delete", "Delete this draft?", "Delete draft", true);
        auto* dialog = window.findChild<QDialog*>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        c.answer(*dialog);
        EXPECT_EQ(awaitTask(std::move(result)), c.confirmed) << c.way;
    }
}

TEST(ConfirmDialog, ShowsTitleAndWrappedMessageAndColoursTheButtonForDanger) {
    for (const bool danger : {false, true}) {
        QWidget window;
        window.resize(500, 600);
        window.show();
        auto result = confirmDialog(&window, "Void", "Void this invoice? Its journal entry is reversed.",
                                    "Void invoice", danger);
        auto* dialog = window.findChild<AppDialog*>();
        ASSERT_NE(dialog, nullptr);
        QStringList texts;
        QLabel* message = nullptr;
        // The title and the message are both labels, so the message is picked out by its opening
        // words, which the title "Void invoice" does not share.
        for (auto* label : dialog->findChildren<QLabel*>()) {
            texts.append(label->text());
            if (label->text().startsWith("Void this"))
                message = label;
        }
        EXPECT_TRUE(texts.contains("Void invoice"));
        ASSERT_NE(message, nullptr);
        EXPECT_TRUE(message->wordWrap());
        // In a window 500 wide the margin of 128 leaves 372, which is below the cap of 420 and so
        // becomes the message's width.
        EXPECT_EQ(message->width(), Breakpoints::fit(500, 420, 128));
        // A property that was never set reads as false, so an ordinary question passes with or
        // without the property.
        EXPECT_EQ(dialog->confirmButton()->property("danger").toBool(), danger);
        EXPECT_EQ(dialog->confirmButton()->property("kind").toString(), "filled");
        // The dialog is still open after the checks, so it is rejected here to let the task finish
        // before the window goes out of scope.
        dialog->reject();
        EXPECT_FALSE(awaitTask(std::move(result)));
    }
}

using namespace keyboard;

// Void, delete and the like: Return at first answers "Cancel", which shows its ring; the
// red button takes a Tab. Other questions keep Return on their confirming button, ringed.
TEST(ConfirmDialog, AQuestionAboutWhatCannotBeUndoneOpensOnARingedCancel) {
    DoubleClickInterval interval(0);
    const struct {
        bool danger;
        int tabs;
        // The second case shows that one Tab leads from Cancel to the confirming button, so the
        // same Return that gave false in the first case now gives true.
        bool confirmed;
    } cases[] = {{true, 0, false}, {true, 1, true}, {false, 0, true}};
    for (const auto& c : cases) {
        QWidget window;
        window.resize(900, 600);
        window.show();
        auto answer = confirmDialog(&window, "Void", "You cannot undo this.", "Void invoice?", c.danger);
        auto* asking = window.findChild<AppDialog*>();
        ASSERT_NE(asking, nullptr);
        activate(asking);
        QPushButton* opensOn = c.danger ? asking->cancelButton() : asking->confirmButton();
        EXPECT_EQ(focused(), opensOn) << c.danger;
        FocusRing* ring = asking->findChild<FocusRing*>();
        ASSERT_NE(ring, nullptr) << c.danger;
        EXPECT_TRUE(ring->isVisible()) << c.danger;
        // A visible ring is not enough, since it could surround another button; its target has to
        // be the one that holds the focus.
        EXPECT_EQ(ring->target(), opensOn) << c.danger;
        tab(c.tabs);
        press(Qt::Key_Return);
        EXPECT_EQ(awaitTask(std::move(answer)), c.confirmed) << c.danger << " " << c.tabs;
        // Deletions requested with deleteLater wait for the event loop, so they are carried out
        // here, before this case's window is destroyed and the next one opens.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
