/*
 * Opens form dialogs over a real window and checks how they save, refuse, close and size
 * themselves. Opening gives a task that ends with true after a save and false after a cancel; a
 * test works the dialog with clicks and keys in between and awaits the task last. The fixture
 * supplies a form with a required name, save actions that fail or wait for a gate, and a count of
 * saves. An opened dialog owns its content, so a test that opens several builds fresh content for
 * each. The size tests use windows of their own and compare the dialog's geometry with them.
 */
#include "core/database/database_exception.h"
#include "core/session/plain_failure.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/date_field.h"
#include "shared/widgets/form.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/toast_area.h"
#include "shared/widgets/wrapping_label.h"
#include "support/await_task.h"
#include "support/keyboard.h"
#include "ui/shared/widgets/find_button.h"
#include "ui/support/test_gate.h"

#include <QApplication>
#include <QCoroSignal>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <stdexcept>

namespace {

class FormDialogTest : public ::testing::Test {
protected:
    FormDialogTest() {
        window.resize(1000, 700);
        window.show();
        buildContent();
    }
    ~FormDialogTest() override { delete content; } // when no dialog took it

    // A one-field form; each dialog takes its content (and the form) along when it goes.
    void buildContent() {
        content = new QWidget;
        form = new Form(content);
        name = appField("Name", {.validator = [](const QString& text) -> std::optional<QString> {
                                     // A message means the text is refused, and no value means it
                                     // is accepted.
                                     if (text.isEmpty())
                                         return "Name is required";
                                     return std::nullopt;
                                 },
                                 .form = form});
        auto* layout = new QVBoxLayout(content);
        layout->addWidget(name);
    }

    // Tasks start at once: the dialog is open when this returns.
    QCoro::Task<bool> open(SaveAction save, FormDialogOptions options) {
        // This is an ordinary function that passes the task on, so the checks below run before the
        // caller gets it.
        auto task = showFormDialog(&window, "New customer", content, std::move(save), std::move(options));
        // Takes the first dialog found under the window, so one closed earlier must be destroyed
        // before another is opened.
        dialog = window.findChild<FormDialog*>();
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog && dialog->isVisible());
        return task;
    }

    // Handing over the form is what makes Save validate first. Tests that open without it can save
    // with an empty name.
    QCoro::Task<bool> openWithForm(SaveAction save) { return open(std::move(save), {.form = form}); }

    // A save that counts its calls and then fails or waits for the gate.
    SaveAction failingSave(const char* message) {
        return [this, message]() -> QCoro::Task<void> {
            ++saves;
            // The unreachable co_return below makes this lambda a coroutine, so the exception is
            // kept in the task and comes out where the task is awaited, not at the call.
            throw std::runtime_error(message);
            co_return;
        };
    }
    SaveAction gatedSave() {
        // The captured pointer lives in the lambda object, not in the coroutine, so the action
        // must still exist whenever the body reads it.
        return [this]() -> QCoro::Task<void> {
            ++saves;
            // The save stays suspended until the gate's signal comes, which lets a test look at
            // the dialog in the middle of saving. Click Save before opening the gate, as the wait
            // is for a signal still to come.
            co_await qCoro(&gate, &TestGate::opened);
        };
    }

    void click(const QString& text) {
        QPushButton* button = findButton(dialog, text);
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_NE(button, nullptr) << text.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }

    QWidget window;
    // Reads as null once a dialog has destroyed the content, so deleting it again in the
    // destructor or before a rebuild does no harm.
    QPointer<QWidget> content;
    // Like the name field, this belongs to the content and is a plain pointer: once the content
    // goes, neither may be used until the content is built again.
    Form* form;
    AppField* name;
    // Clears itself when the dialog is destroyed, which one test uses to check that a closed
    // dialog really goes.
    QPointer<FormDialog> dialog;
    TestGate gate;
    int saves = 0;
};

TEST_F(FormDialogTest, FailedSaveShowsTheCleanedErrorAndKeepsWhatWasTyped) {
    auto result = openWithForm(failingSave("Exception: The name is taken."));
    EXPECT_FALSE(dialog->errorBanner()->isVisible());
    // Without a name validation would stop the save, and the failure under test would never
    // happen.
    QTest::keyClicks(name->lineEdit(), "Acme Ltd");
    click("Save");

    EXPECT_EQ(saves, 1);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->errorBanner()->isVisible());
    EXPECT_EQ(dialog->errorBanner()->text(), "The name is taken.");
    EXPECT_EQ(dialog->saveButton()->text(), "Save");
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    EXPECT_TRUE(dialog->cancelButton()->isEnabled());
    EXPECT_EQ(name->text(), "Acme Ltd");
    // The banner and the field may have different parents, so both positions are converted to the
    // dialog's coordinates before comparing.
    EXPECT_LT(dialog->errorBanner()->mapTo(dialog, QPoint()).y(), name->mapTo(dialog, QPoint()).y());

    click("Cancel");
    EXPECT_FALSE(awaitTask(std::move(result)));
}

TEST_F(FormDialogTest, ASaveThatTheDriveRefusesIsToldInPlainWordsWithTheLibrarysTextSmallerBelow) {
    auto result = openWithForm([this]() -> QCoro::Task<void> {
        ++saves;
        throw DatabaseException(SQLITE_FULL, "database or disk is full");
        co_return;
    });
    QTest::keyClicks(name->lineEdit(), "Acme Ltd");
    click("Save");

    ASSERT_TRUE(dialog->errorBanner()->isVisible());
    // The plain sentence comes first and the library's text second. The checks below hold them to
    // that order on screen and to a smaller font for the second.
    const auto lines = dialog->errorBanner()->findChildren<WrappingLabel*>();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0]->text(), PlainFailure::full);
    EXPECT_EQ(lines[1]->text(), "database or disk is full");
    EXPECT_TRUE(lines[1]->isVisible());
    EXPECT_LT(lines[1]->fontMetrics().height(), lines[0]->fontMetrics().height());
    EXPECT_LT(lines[0]->mapTo(dialog, QPoint()).y(), lines[1]->mapTo(dialog, QPoint()).y());

    click("Cancel");
    EXPECT_FALSE(awaitTask(std::move(result)));
}

TEST_F(FormDialogTest, ContentThatGrowsWhileOpenMakesTheDialogTaller) {
    auto result = openWithForm(failingSave("unused"));
    // Lets the opening layout finish, so the height taken next is the settled one.
    QApplication::processEvents();
    const int before = dialog->height();
    auto* rows = new QWidget;
    rows->setFixedHeight(220);
    content->layout()->addWidget(rows);
    // New content reaches the dialog's size through queued layout events, which can take more than
    // one turn.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    // The rows add 220 pixels; asking for 200 leaves a little slack.
    EXPECT_GE(dialog->height(), before + 200);

    click("Cancel");
    EXPECT_FALSE(awaitTask(std::move(result)));
}

// A click aimed at the next field lands there, not on a button that moved under it.
TEST_F(FormDialogTest, TheBannerComingAndGoingMovesNeitherTheButtonsNorTheFields) {
    auto result = openWithForm(failingSave("Exception: The name is taken."));
    QTest::keyClicks(name->lineEdit(), "Acme Ltd");
    QApplication::processEvents();
    // Screen positions also reveal a move of the whole dialog, which positions inside it would
    // hide.
    const auto where = [](const QWidget* widget) { return widget->mapToGlobal(QPoint()); };
    const QPoint save = where(dialog->saveButton());
    const QPoint field = where(name->lineEdit());
    click("Save");
    ASSERT_TRUE(dialog->errorBanner()->isVisible());
    // The first pass checks with the banner up and then clears it, and the second checks with it
    // gone. Clearing once more at the end of the second pass must change nothing.
    for (const char* moment : {"banner shown", "banner gone"}) {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        EXPECT_EQ(where(dialog->saveButton()), save) << moment;
        EXPECT_EQ(where(name->lineEdit()), field) << moment;
        dialog->clearError();
    }
    EXPECT_FALSE(dialog->errorBanner()->isVisible());

    click("Cancel");
    EXPECT_FALSE(awaitTask(std::move(result)));
}

TEST_F(FormDialogTest, FailingValidationNeverSavesOrGetsBusy) {
    auto result = openWithForm(gatedSave());
    click("Save");
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(dialog->isBusy());
    EXPECT_EQ(dialog->saveButton()->text(), "Save");
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    EXPECT_EQ(name->error(), "Name is required");
    EXPECT_FALSE(dialog->errorBanner()->isVisible());

    // One letter satisfies the validator, so the same dialog can save after a refusal.
    QTest::keyClicks(name->lineEdit(), "A");
    click("Save");
    EXPECT_EQ(saves, 1);
    gate.open();
    EXPECT_TRUE(awaitTask(std::move(result)));
}

TEST_F(FormDialogTest, WhileSavingButtonsAreDisabledAndEscapeOrCloseDoNothing) {
    auto result = openWithForm(gatedSave());
    QTest::keyClicks(name->lineEdit(), "Acme");
    click("Save");

    ASSERT_TRUE(dialog->isBusy());
    EXPECT_EQ(dialog->saveButton()->text(), "Please wait...");
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    EXPECT_FALSE(dialog->cancelButton()->isEnabled());
    // Escape and close would each end the dialog, and Return would start a second save. Being busy
    // must block all three, so the dialog stays visible and the count stays at one.
    QTest::keyClick(name->lineEdit(), Qt::Key_Escape);
    dialog->close();
    QTest::keyClick(name->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(saves, 1);

    gate.open();
    EXPECT_TRUE(awaitTask(std::move(result)));
    EXPECT_EQ(saves, 1);
}

TEST_F(FormDialogTest, DialogHiddenWhileSavingIsLeftAloneByTheOutcome) {
    const SaveAction save = [this]() -> QCoro::Task<void> {
        co_await qCoro(&gate, &TestGate::opened);
        throw std::runtime_error("Exception: Too late.");
    };
    // Opened without the form, so the empty name does not keep the save from starting.
    auto result = open(save, {});
    click("Save");
    dialog->hide();
    gate.open();
    // Gives the late failure time to arrive; without it the checks below would pass before
    // anything had happened.
    QTest::qWait(20);
    // A hidden dialog keeps the state it had while saving: still busy, no error text and the
    // waiting label on its button.
    EXPECT_TRUE(dialog->isBusy());
    EXPECT_EQ(dialog->errorBanner()->text(), "");
    EXPECT_EQ(dialog->saveButton()->text(), "Please wait...");
    // The failed save did not end the dialog, so the test closes it to let the task finish.
    dialog->done(QDialog::Rejected);
    EXPECT_FALSE(awaitTask(std::move(result)));
}

TEST_F(FormDialogTest, CancelEscapeAndCloseGiveFalseWithoutSaving) {
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Cancel", [this] { click("Cancel"); }},
        // Cancel means cancel: what was typed is not asked about.
        {"Escape", [this] {
             QTest::keyClicks(name->lineEdit(), "Acme Ltd");
             QTest::keyClick(name->lineEdit(), Qt::Key_Escape);
         }},
        {"close", [this] { dialog->close(); }},
    };
    for (const auto& [way, closeIt] : ways) {
        // On the first pass this deletes the content from the constructor. Later the closed dialog
        // has already destroyed it, the pointer is null and nothing happens.
        delete content;
        buildContent();
        auto result = open(gatedSave(), {});
        closeIt();
        EXPECT_FALSE(awaitTask(std::move(result))) << way;
        // Deferred deletion has to be asked for by name here. Otherwise the next pass could find
        // the old dialog under the window instead of its own.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed dialog goes
    }
    EXPECT_EQ(saves, 0);
}

TEST_F(FormDialogTest, EnterInAOneLineFieldSaves) {
    keyboard::DoubleClickInterval settled(0); // a Return at once after the opening is dropped
    auto result = open(gatedSave(), {.saveLabel = "Create"});
    EXPECT_EQ(dialog->saveButton()->text(), "Create");
    QTest::keyClick(name->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(saves, 1);
    gate.open();
    EXPECT_TRUE(awaitTask(std::move(result)));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dialog, nullptr); // the closed dialog does not linger
}

// The column is the window less both side margins and another 48 pixels, at most 540. At 600 wide
// that is 600 - 80 - 48 = 472; one pixel narrower the margins drop to 12 and it is 599 - 24 - 48 =
// 527. At 1000 the sum gives 872, so the cap applies.
TEST(FormDialogSize, ColumnFitsTheWindowAndTheDialogKeepsItsMargins) {
    const struct {
        int windowWidth;
        int column;
        int side;
    } cases[] = {{1000, 540, 40}, {600, 472, 40}, {599, 527, 12}, {400, 328, 12}};
    for (const auto& c : cases) {
        QWidget window;
        window.resize(c.windowWidth, 700);
        window.show();
        auto* content = new QWidget;
        // Far taller than the window, so the height limit of 700 - 48 = 652 is put to the test.
        content->setMinimumHeight(2000);
        auto result = showFormDialog(&window, "Tall form", content, []() -> QCoro::Task<void> { co_return; });
        auto* dialog = window.findChild<FormDialog*>();
        ASSERT_NE(dialog, nullptr);
        QApplication::processEvents();
        EXPECT_EQ(content->width(), c.column) << c.windowWidth;
        EXPECT_LE(dialog->width(), c.windowWidth - 2 * c.side) << c.windowWidth;
        EXPECT_LE(dialog->height(), 700 - 48) << c.windowWidth;
        dialog->reject();
        EXPECT_FALSE(awaitTask(std::move(result)));
    }
}

// Lines a form adds once open make it grow from where it was centred: it still ends
// inside the window with its buttons whole.
TEST(FormDialogSize, ContentThatGrowsOnceOpenKeepsTheDialogInsideTheWindow) {
    for (const QSize size : {QSize(390, 844), QSize(1100, 700)}) {
        QWidget window;
        window.resize(size);
        window.show();
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        layout->addWidget(appField("Name", {}));
        auto result = showFormDialog(&window, "Growing form", content, []() -> QCoro::Task<void> { co_return; });
        auto* dialog = window.findChild<FormDialog*>();
        ASSERT_NE(dialog, nullptr);
        QApplication::processEvents();
        auto* lines = new QWidget;
        // More than half the window's height. A centred dialog that grew by this much with its top
        // edge fixed would run past the bottom, so it has to move or limit itself to stay inside.
        lines->setMinimumHeight(size.height() / 2 + 100);
        layout->addWidget(lines);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        const QRect inWindow(window.mapToGlobal(QPoint()), window.size());
        for (const QPushButton* button : {dialog->saveButton(), dialog->cancelButton()})
            EXPECT_TRUE(inWindow.contains(QRect(button->mapToGlobal(QPoint()), button->size())))
                << size.width() << " " << button->text().toStdString();
        EXPECT_TRUE(inWindow.contains(dialog->frameGeometry())) << size.width();
        dialog->reject();
        EXPECT_FALSE(awaitTask(std::move(result)));
    }
}

// On a phone a title longer than its line wraps onto the next rather than losing its end.
TEST(FormDialogSize, OnAPhoneALongTitleWraps) {
    QWidget window;
    window.resize(390, 844);
    window.show();
    const QString title = "Add an allowance or extra pay to this payslip for the whole of December 2026";
    auto result = showFormDialog(&window, title, new QWidget, []() -> QCoro::Task<void> { co_return; });
    auto* dialog = window.findChild<FormDialog*>();
    ASSERT_NE(dialog, nullptr);
    QApplication::processEvents();
    const QLabel* heading = nullptr;
    // Matches the whole title, so one shortened with an ellipsis would not be found.
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        if (label->text() == title)
            heading = label;
    ASSERT_NE(heading, nullptr) << "the title is shown whole";
    EXPECT_TRUE(heading->wordWrap());
    EXPECT_GE(heading->height(), heading->heightForWidth(heading->width()));
    // One and a half line heights is more than a single line can need, so passing this means the
    // text wraps.
    EXPECT_GT(heading->heightForWidth(heading->width()), heading->fontMetrics().height() * 3 / 2) << "on two lines";
    dialog->reject();
    EXPECT_FALSE(awaitTask(std::move(result)));
}

TEST(FormDialogSize, ALongTitleOrFieldNeverWidensTheDialogPastTheWindow) {
    QWidget window;
    window.resize(1000, 700);
    window.show();
    // Wide enough that a title or field allowed to set the dialog's minimum width would push it
    // far beyond the window.
    const QString longText(10000, QChar('W'));
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(appField("Name", {.text = longText}));
    auto result = showFormDialog(&window, "Edit " + longText, content, []() -> QCoro::Task<void> { co_return; });
    auto* dialog = window.findChild<FormDialog*>();
    ASSERT_NE(dialog, nullptr);
    QApplication::processEvents();
    EXPECT_LE(dialog->width(), 1000 - 2 * 40);
    const QPushButton* save = findButton(dialog, "Save");
    ASSERT_NE(save, nullptr);
    // The right edge of Save must lie inside the dialog; a width within limits alone would not
    // show that the button is whole.
    EXPECT_LE(save->mapTo(dialog, QPoint(save->width(), 0)).x(), dialog->width());
    dialog->reject();
    EXPECT_FALSE(awaitTask(std::move(result)));
}

TEST(FormDialogSize, DialogOpenedFromADialogFitsTheApplicationWindow) {
    QWidget window;
    window.resize(1000, 700);
    window.show();
    auto* outerContent = new QWidget;
    auto outer = showFormDialog(&window, "Payment", outerContent, []() -> QCoro::Task<void> { co_return; });
    auto* innerContent = new QWidget;
    // The parent given is content inside the first dialog, so the main window has to be found
    // through it.
    auto inner = showFormDialog(outerContent, "New contact", innerContent, []() -> QCoro::Task<void> { co_return; });
    QApplication::processEvents();
    EXPECT_EQ(innerContent->width(), 540); // not squeezed to the outer dialog's width
    EXPECT_EQ(&ToastArea::of(innerContent), &ToastArea::of(&window));

    auto* innerDialog = qobject_cast<FormDialog*>(innerContent->window());
    ASSERT_NE(innerDialog, nullptr);
    EXPECT_EQ(innerDialog->parentWidget(), outerContent->window()); // stacked over the outer dialog
    // The inner dialog is a child of the outer one, so it is closed and its task awaited first.
    innerDialog->reject();
    EXPECT_FALSE(awaitTask(std::move(inner)));
    qobject_cast<QDialog*>(outerContent->window())->reject();
    EXPECT_FALSE(awaitTask(std::move(outer)));
}

} // namespace

namespace {

// Finishes without waiting, so the result needs no gate. The counter is held by reference and must
// outlive the action.
SaveAction countedSave(int& saves) {
    return [&saves]() -> QCoro::Task<void> {
        ++saves;
        co_return;
    };
}

} // namespace

// Return does what the focused control says: a focused "Cancel" cancels (from a field
// Return saves, as below).
TEST_F(FormDialogTest, ReturnOnAFocusedCancelCancels) {
    auto cancelled = openWithForm(countedSave(saves));
    EXPECT_EQ(dialog->focusWidget(), name->lineEdit()); // opens in its first field
    QTest::keyClicks(name->lineEdit(), "Acme Ltd");
    dialog->cancelButton()->setFocus(Qt::TabFocusReason);
    // If Return went to the save button regardless of focus, the count would be one and the result
    // true.
    QTest::keyClick(dialog->cancelButton(), Qt::Key_Return);
    EXPECT_FALSE(awaitTask(std::move(cancelled)));
    EXPECT_EQ(saves, 0);
}

// A date box in red holds no date: saving then would store the date it held before,
// so the dialog stays and its banner names the field.
TEST_F(FormDialogTest, ADateInRedStopsTheSaveAndTheBannerNamesIt) {
    using namespace keyboard;
    DoubleClickInterval settled(0);
    std::optional<QDate> taken;
    auto* date = new DateField("Date", QDate(2026, 12, 17), [&taken](std::optional<QDate> day) { taken = day; });
    content->layout()->addWidget(date);
    // No form is passed, so only the date box can be what stops the save, not the empty name.
    auto result = open(countedSave(saves), {});
    activate(dialog);
    date->lineEdit()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_A, Qt::ControlModifier);
    write("31 Feb 2026");
    // Moves back to the name field, so the date box is left with its refused text and Return is
    // then pressed elsewhere.
    press(Qt::Key_Backtab);
    ASSERT_EQ(focused(), name->lineEdit());
    press(Qt::Key_Return);
    EXPECT_EQ(saves, 0);
    ASSERT_TRUE(dialog->isVisible());
    // The banner joins the field's label, a colon, the field's own message and a full stop.
    EXPECT_EQ(dialog->errorBanner()->text(), "Date: Enter a date like 18 Dec 2026 or 2026-12-18.");
    EXPECT_TRUE(dialog->errorBanner()->isVisible());

    tab();
    ASSERT_EQ(focused(), date->lineEdit());
    press(Qt::Key_A, Qt::ControlModifier);
    write("2026-12-18");
    // A single Return both takes the typed date and saves, with the date passed on before the
    // result is checked.
    press(Qt::Key_Return);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(awaitTask(std::move(result)));
    EXPECT_EQ(taken, QDate(2026, 12, 18));
}

// The banner and the field's message that a refused save shows fit in a dialog with
// room to grow: the form does not turn into a scrolling box that hides its last field.
TEST_F(FormDialogTest, ARefusedSaveGrowsTheDialogRatherThanScrollingIt) {
    auto* date = new DateField("Date paid", QDate(2026, 12, 17), {});
    content->layout()->addWidget(date);
    content->layout()->addWidget(appField("Paid from", {}));
    auto result = open(countedSave(saves), {});
    // The text is set from code, with no focus or key press in the box, and Save must still notice
    // that it is no date.
    date->lineEdit()->setText("31 Feb 2026");
    click("Save");
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(dialog->errorBanner()->isVisible());
    const auto* scroll = dialog->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // A scroll range of zero means that all of the form fits in view.
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
    click("Cancel");
    EXPECT_FALSE(awaitTask(std::move(result)));
}

// Where buttons take no focus on a click (as on macOS), Save comes while the focus is
// still in the date box: the dialog saves the date typed there, or refuses it.
TEST_F(FormDialogTest, SaveWithTheFocusStillInADateBoxTakesWhatIsTyped) {
    const struct {
        const char* typed;
        std::optional<QDate> saved;
    } cases[] = {{"2026-12-18", QDate(2026, 12, 18)}, {"31 Feb 2026", std::nullopt}};
    for (const auto& c : cases) {
        using namespace keyboard;
        DoubleClickInterval settled(0);
        delete content; // a content no dialog took yet
        buildContent();
        // The fixture is shared by both passes, so the count from the first would spoil the
        // second.
        saves = 0;
        std::optional<QDate> taken;
        auto* date = new DateField("Date", QDate(2026, 12, 17), [&taken](std::optional<QDate> day) { taken = day; });
        content->layout()->addWidget(date);
        auto result = open(gatedSave(), {});
        // Lets only Tab give the button focus, which reproduces the macOS behaviour on whatever
        // platform the test runs.
        dialog->saveButton()->setFocusPolicy(Qt::TabFocus);
        activate(dialog);
        date->lineEdit()->setFocus(Qt::TabFocusReason);
        press(Qt::Key_A, Qt::ControlModifier);
        write(c.typed);
        click("Save");
        ASSERT_EQ(focused(), date->lineEdit()) << c.typed;
        EXPECT_EQ(saves, c.saved ? 1 : 0) << c.typed;
        // For the refused text both sides are empty: the callback never ran, so the date held
        // before was not passed on either.
        EXPECT_EQ(taken, c.saved) << c.typed;
        if (!c.saved) {
            EXPECT_EQ(dialog->errorBanner()->text(), "Date: Enter a date like 18 Dec 2026 or 2026-12-18.");
            click("Cancel");
        }
        // Only the accepted date has a save waiting here; the refused one was ended by Cancel, so
        // its result is false.
        gate.open();
        EXPECT_EQ(awaitTask(std::move(result)), c.saved.has_value()) << c.typed;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
