#include "shared/widgets/dialog_outcome.h"

#include "core/utils/application_end_waiters.h"
#include "shared/widgets/app_dialog.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// What a screen's coroutine saw once its question was over.
struct Seen {
    bool over = false;
    bool accepted = true;
    bool windowGone = false;
};

// Asks as a screen does: a question over the window, then the window checked before use.
QCoro::Task<> ask(QPointer<QWidget> window, Seen& seen) {
    const bool accepted = co_await AppDialog::run(new AppDialog(window, "Remove the draft?", "Remove"));
    seen = {.over = true, .accepted = accepted, .windowGone = !window};
}

QCoro::Task<> awaitOutcome(QPointer<QDialog> dialog, std::optional<int>& result, bool& over) {
    result = co_await DialogOutcome(dialog.data());
    over = true;
}

std::unique_ptr<QWidget> shownWindow() {
    auto window = std::make_unique<QWidget>();
    window->resize(900, 600);
    window->show();
    return window;
}

void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

TEST(DialogOutcome, GivesTheResultOfAFinishedDialog) {
    auto window = shownWindow();
    auto* dialog = new QDialog(window.get());
    dialog->open();
    std::optional<int> result;
    bool over = false;
    awaitOutcome(dialog, result, over);
    dialog->accept();
    EXPECT_FALSE(over); // the result arrives from the event loop, after the click is over
    settle();
    EXPECT_TRUE(over);
    EXPECT_EQ(result, QDialog::Accepted);
}

// The window's teardown is still under way while its children go, and its QPointers
// still read as set then: the question ends only afterwards, seeing the window gone.
TEST(DialogOutcome, AQuestionWhoseWindowClosesEndsAfterTheTeardownSeeingTheWindowGone) {
    auto window = shownWindow();
    Seen seen;
    ask(window.get(), seen);
    window.reset();
    EXPECT_FALSE(seen.over);
    settle();
    EXPECT_TRUE(seen.over);
    EXPECT_TRUE(seen.windowGone);
    EXPECT_FALSE(seen.accepted);
}

TEST(DialogOutcome, ADialogDestroyedOpenEndsItsWaitWithNoResultAtTheLatestAsTheApplicationEnds) {
    auto window = shownWindow();
    auto* dialog = new QDialog(window.get());
    dialog->open();
    std::optional<int> result = QDialog::Accepted;
    bool over = false;
    awaitOutcome(dialog, result, over);
    window.reset();
    ApplicationEndWaiters::resumeAll();
    EXPECT_TRUE(over);
    EXPECT_EQ(result, std::nullopt);
    settle(); // the event that would have resumed it finds it resumed already
    EXPECT_TRUE(over);
}

TEST(DialogOutcome, ADialogAlreadyGoneEndsAtOnce) {
    std::optional<int> result = QDialog::Accepted;
    bool over = false;
    awaitOutcome(nullptr, result, over);
    EXPECT_TRUE(over);
    EXPECT_EQ(result, std::nullopt);
}

} // namespace
