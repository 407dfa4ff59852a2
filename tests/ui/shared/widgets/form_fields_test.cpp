/*
 * Drives the form widgets with simulated keys, clicks and focus changes, then checks the text,
 * error message, geometry or callback values that come out. Field tests wrap a core rule with
 * validatorOf, hand it to an AppField and compare error() with the expected message, where
 * std::nullopt means no error. Two fixtures own a window for the widgets they create, and one of
 * them also shares a Form between two fields. QTest keys go straight to the named widget, so most
 * tests need no real focus; those that move focus between fields activate the window first and
 * wait for it.
 */
#include "core/utils/validators.h"
#include "shared/widgets/app_dropdown.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/date_field.h"
#include "shared/widgets/field_frame.h"
#include "shared/widgets/form.h"
#include "shared/widgets/input_filter.h"
#include "shared/widgets/search_picker.h"
#include "support/keyboard.h"
#include "support/manual_clock.h"
#include "support/themed_application.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <utility>

namespace {

// Binds the label into the rule, which is why the message reads "Name is required". Text made of
// blanks fails too, as the "  " case further down shows.
FieldValidator requiredName() {
    return validatorOf([](const Validators::Text& value) { return Validators::required(value, "Name"); });
}

// An amount field keeps what is typed, even when it is no amount, and says so at once.
TEST(MoneyFormatters, KeepWhatIsTypedAndSayWhenItIsNoAmount) {
    const struct {
        const char* typed;
        std::optional<QString> message;
    } cases[] = {
        {"9x0y0.00", "Use a number like 125.50 (no negatives)"},
        {"1e20", "Use a number like 125.50 (no negatives)"},
        {"1,250.50", std::nullopt},
        // All digits: the limit is told when the form is checked, not while typing.
        {"123456789012345678901", std::nullopt},
    };
    // A new field for each case, so no text or error carries over from the one before.
    for (const auto& c : cases) {
        AppField field("Amount", {.formatters = moneyFormatters(),
                                  .validator = validatorOf([](const auto& v) { return Validators::money(v); })});
        // validate() is not called here: the error read below must come from the typing itself.
        QTest::keyClicks(field.lineEdit(), c.typed);
        EXPECT_EQ(field.text(), c.typed);
        EXPECT_EQ(field.error(), c.message) << c.typed;
    }
    // The same 21 digits as the last case, now preset. Typing them gave no error, while validate()
    // compares them with a limit of 12 whole digits and fails.
    AppField tooLarge("Amount", {.text = "123456789012345678901", .formatters = moneyFormatters(),
                                 .validator = validatorOf([](const auto& v) { return Validators::money(v); })});
    EXPECT_FALSE(tooLarge.validate());
    EXPECT_EQ(tooLarge.error(), "Amounts above 999,999,999,999.99 are not accepted.");
}

// Tab selects an amount; a key the field does not take must not replace the selection.
TEST(MoneyFormatters, AStrayKeyOverASelectedAmountLeavesItAsItWas) {
    AppField price("Price", {.text = "920.00",
                             .formatters = moneyFormatters(),
                             .validator = validatorOf([](const auto& v) { return Validators::money(v); })});
    QLineEdit* edit = price.lineEdit();
    edit->selectAll();
    // The selection is checked as well as the text, because a key that dropped it would make the
    // next typed character join the old amount instead of replacing it.
    QTest::keyClick(edit, Qt::Key_F, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_S, Qt::MetaModifier);
    EXPECT_EQ(price.text(), "920.00");
    EXPECT_EQ(edit->selectedText(), "920.00");

    // Without a modifier the letter is ordinary input: it replaces the whole selection, stays in
    // the field and is reported as no amount.
    QTest::keyClick(edit, Qt::Key_X);
    EXPECT_EQ(price.text(), "x");
    EXPECT_EQ(price.error(), "Use a number like 125.50 (no negatives)");
    // One undo must bring the amount back, so the replacement has to be in the line edit's undo
    // history. QLineEdit::setText() clears that history, so a field that rewrote its text that way
    // on each key would fail here.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(price.text(), "920.00");
}

TEST(QuantityFormatters, AMinusIsNoQuantity) {
    AppField counted("How many?", {.formatters = quantityFormatters(),
                                   .validator = validatorOf([](const auto& v) { return Validators::quantity(v); })});
    QTest::keyClicks(counted.lineEdit(), "2.5");
    EXPECT_EQ(counted.error(), std::nullopt);
    // The minus lands after the valid "2.5". It is kept as typed, giving "2.5-", and turns the
    // field from no error to an error.
    QTest::keyClicks(counted.lineEdit(), "-");
    EXPECT_EQ(counted.text(), "2.5-");
    EXPECT_EQ(counted.error(), "Use a number like 2 or 2.5");
}

// A closed set refuses the other keys without touching the text; a paste keeps its allowed part.
TEST(AllowOnly, RefusedKeysLeaveTheTextAndItsSelection) {
    QLineEdit rate;
    // allowOnly returns a function that is applied to a line edit, so it works on a bare QLineEdit
    // without an AppField around it.
    allowOnly("0123456789.")(&rate);
    rate.setText("15");
    rate.selectAll();
    QTest::keyClick(&rate, Qt::Key_X);
    QTest::keyClick(&rate, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(rate.text(), "15");
    EXPECT_EQ(rate.selectedText(), "15");
    // An allowed key still replaces the selected "15", and leaves the cursor behind the "7" for
    // the insertion that follows.
    QTest::keyClick(&rate, Qt::Key_7);
    EXPECT_EQ(rate.text(), "7");
    // Stands in for a paste: "a" and "%" are dropped and ".5" goes in at the cursor, so "7"
    // becomes "7.5".
    rate.insert("a.5%");
    EXPECT_EQ(rate.text(), "7.5");
}

TEST(ValidatorOf, PassesCoreMessagesThrough) {
    // The wrapped rules are called directly, with no widget. "12.345" is refused for its third
    // decimal, while the grouping comma in "1,250.50" is accepted.
    const auto money = validatorOf([](const Validators::Text& value) { return Validators::money(value); });
    EXPECT_EQ(money(""), "Enter an amount");
    EXPECT_EQ(money("12.345"), "Use a number like 125.50 (no negatives)");
    EXPECT_EQ(money("1,250.50"), std::nullopt);
    EXPECT_EQ(validatorOf(Validators::email)("someone@example.com"), std::nullopt);
    EXPECT_EQ(requiredName()("  "), "Name is required");
}

// Name and Amount are given the form, so one form.validate() covers both. Note has neither form
// nor validator. The form is destroyed before the window, which deletes the fields laid out in it,
// so a field has to be able to outlive its form.
class FormTest : public ::testing::Test {
protected:
    FormTest() {
        auto* layout = new QVBoxLayout(&window);
        name = appField("Name", {.validator = requiredName(), .form = &form}, &window);
        amount = appField("Amount", {.formatters = moneyFormatters(),
                                     .validator = validatorOf([](const auto& v) { return Validators::money(v); }),
                                     .form = &form},
                          &window);
        note = appField("Note", {.maxLines = 3}, &window);
        for (QWidget* field : {name, amount, note})
            layout->addWidget(field);
        // Shown before the test bodies run, so a field created later in a test needs its own
        // show().
        window.show();
    }

    QWidget window;
    Form form;
    AppField* name;
    AppField* amount;
    AppField* note;
};

TEST_F(FormTest, ShowsEveryFailingFieldsMessageUnderItUntilTheUserTypes) {
    // Amount is made valid first, which leaves Name as the sole failure.
    amount->setText("25.00");
    EXPECT_FALSE(form.validate());
    EXPECT_EQ(name->error(), "Name is required");
    EXPECT_TRUE(name->frame()->hasError());
    EXPECT_EQ(amount->error(), std::nullopt);
    EXPECT_FALSE(amount->frame()->hasError());

    amount->setText("");
    EXPECT_FALSE(form.validate());
    EXPECT_EQ(amount->error(), "Enter an amount"); // later fields are checked after an earlier failure

    // Typing clears the error of the field being typed in; the message under Amount has to stay.
    QTest::keyClicks(name->lineEdit(), "A");
    EXPECT_EQ(name->error(), std::nullopt);
    EXPECT_FALSE(name->frame()->hasError());
    EXPECT_EQ(amount->error(), "Enter an amount");

    QTest::keyClicks(amount->lineEdit(), "10");
    EXPECT_TRUE(form.validate());
}

TEST_F(FormTest, ErrorLabelSitsBelowTheBoxAndTheLabelAbove) {
    form.validate();
    // Lets the layout place the new message label before its geometry is read.
    QApplication::processEvents();
    // findChild returns the first QLabel it meets, so this relies on the caption coming ahead of
    // the error label.
    const auto* caption = name->findChild<QLabel*>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "Name");
    EXPECT_TRUE(caption->property("fieldLabel").toBool());
    QLabel* message = nullptr;
    for (auto* label : name->findChildren<QLabel*>())
        if (label->property("fieldError").toBool())
            message = label;
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->isVisible());
    // geometry() is relative to the parent, so these comparisons hold only while both labels and
    // the frame are siblings.
    EXPECT_LT(caption->geometry().bottom(), name->frame()->geometry().top());
    EXPECT_GT(message->geometry().top(), name->frame()->geometry().bottom());
}

TEST_F(FormTest, FieldOfSeveralLinesReportsOnlyTheUsersChanges) {
    QStringList changes;
    auto* field = appField("Address", {.text = "Main Street", .maxLines = 3,
                                       .onChanged = [&](const QString& text) { changes.append(text); }},
                           &window);
    ASSERT_EQ(field->lineEdit(), nullptr);
    ASSERT_NE(field->textEdit(), nullptr);
    EXPECT_EQ(field->text(), "Main Street");
    // A change made by the program must not reach onChanged; the "!" typed below must, once and
    // with the full text.
    field->setText("Mbabane");
    EXPECT_TRUE(changes.isEmpty());
    field->show();
    // Puts the cursor behind the text, so the key gives "Mbabane!" and not "!Mbabane".
    field->textEdit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(field->textEdit(), "!");
    EXPECT_EQ(changes, QStringList{"Mbabane!"});
    EXPECT_GT(field->textEdit()->height(), name->lineEdit()->height() * 2);
}

// Fields side by side line up: a box with a button or an icon at its end (a picker's
// arrow, a date's clear button, a list's arrow) stands as high as a plain one.
TEST(FieldBoxes, EveryKindOfBoxStandsAsHighAsAPlainField) {
    using namespace std::chrono;
    ThemedApplication theme;
    // A fixed time keeps the date fields independent of the day the test runs.
    ManualClock clock{ManualClock::utc(2026y / December / 18d, hours(12))};
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    AppField* plain = appField("Name");
    layout->addWidget(plain);
    layout->addWidget(new SearchPicker<int>("Customer", {{"Acme Traders", 1}}, 1, [](std::optional<int>) {}));
    layout->addWidget(new DateField("Due date", QDate(2027, 1, 17), [](std::optional<QDate>) {}, true, clock));
    layout->addWidget(new DateField("Date", QDate(2026, 12, 18), [](std::optional<QDate>) {}, false, clock));
    layout->addWidget(new AppDropdown("Method", {"Cash", "Bank transfer (EFT)"}, 0, [](int) {}, true));
    row.resize(1300, 200);
    row.show();
    // Heights are final only after the row has been laid out and shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    const int height = plain->frame()->height();
    // findChildren searches at any depth, so it finds the frames nested inside the pickers. The
    // class name in the message tells which kind differs.
    for (FieldFrame* frame : row.findChildren<FieldFrame*>())
        EXPECT_EQ(frame->height(), height) << frame->parentWidget()->metaObject()->className();
}

TEST(AppFieldFocus, AutofocusTakesTheFocusWhenShown) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(appField("First", {}, &window));
    auto* second = appField("Second", {.autofocus = true}, &window);
    layout->addWidget(second);
    window.show();
    // QWidget::focusWidget() gives the child that last asked for focus within this window, so the
    // window need not be active.
    EXPECT_EQ(window.focusWidget(), second->lineEdit());
}

// A text longer than its box is read from its start whenever the field is not being
// worked in: when it is set, and when the user goes on to another field.
TEST(AppFieldFocus, AnUnfocusedFieldShowsTheStartOfItsText) {
    const QString address = "accounts.receivable.department@jacaranda-hardware-wholesale.example.com";
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* email = appField("Email", {.text = address, .keyboard = Keyboard::email}, &window);
    auto* next = appField("Phone", {}, &window);
    layout->addWidget(email);
    layout->addWidget(next);
    window.resize(200, 200);
    window.show();
    // Focus events reach the fields only in an active window, and the cursor reset on leaving
    // depends on them.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    next->lineEdit()->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(email->lineEdit()->cursorPosition(), 0);

    // QLineEdit::setText() leaves the cursor at the end, so the field has to move it back to 0
    // itself.
    email->setText(address + ".sz");
    EXPECT_EQ(email->lineEdit()->cursorPosition(), 0);

    email->lineEdit()->setFocus(Qt::MouseFocusReason);
    email->lineEdit()->end(false);
    next->lineEdit()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(email->lineEdit()->cursorPosition(), 0);

    // Another window taking the focus for a while moves nothing.
    email->lineEdit()->setFocus(Qt::MouseFocusReason);
    email->lineEdit()->end(false);
    // Sent by hand with the reason Qt uses when the window loses activation. The cursor must stay
    // at the end, which is the address plus the 3 characters of ".sz".
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(email->lineEdit(), &away);
    EXPECT_EQ(email->lineEdit()->cursorPosition(), address.size() + 3);
}

class AppDropdownTest : public ::testing::Test {
protected:
    // `selected` is an item's value, not its index: 15 picks "Net 15", and 45 matches nothing.
    // Picks from all dropdowns made in a test collect in `chosen`.
    AppDropdown* dropdown(std::optional<int> selected, bool enabled) {
        auto* made = appDropdown<int>("Terms", selected, {{"Due on receipt", 0}, {"Net 15", 15}, {"Net 30", 30}},
                                      [this](const int& days) { chosen.push_back(days); }, enabled, &window);
        window.show();
        return made;
    }

    QWidget window;
    std::vector<int> chosen;
};

// Down, Alt+Down and F4 open the list without changing the choice; the list chooses.
TEST_F(AppDropdownTest, ChoosingAnItemGivesItsValue) {
    auto* terms = dropdown(15, true);
    EXPECT_EQ(terms->selectedText(), "Net 15");
    QComboBox* combo = terms->comboBox();
    // A plain QComboBox may step its current item on Down while closed, hence the check that
    // nothing was chosen. Hiding the list returns it to closed for the next key.
    for (const auto& [key, modifier] : {std::pair{Qt::Key_Down, Qt::NoModifier}, std::pair{Qt::Key_Down, Qt::AltModifier},
                                        std::pair{Qt::Key_F4, Qt::NoModifier}}) {
        QTest::keyClick(combo, key, modifier);
        EXPECT_TRUE(combo->view()->isVisible()) << key;
        EXPECT_TRUE(chosen.empty());
        combo->hidePopup();
    }
    // The list opens on "Net 15", the second Down moves to "Net 30", and Return reports 30 once.
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    EXPECT_EQ(chosen, std::vector<int>{30});
    EXPECT_EQ(dropdown(std::nullopt, true)->selectedText(), "");
    EXPECT_EQ(dropdown(45, true)->selectedText(), "");
}

TEST_F(AppDropdownTest, DisabledShowsTheChoiceAndCannotBeOpenedOrChanged) {
    auto* terms = dropdown(30, false);
    QComboBox* combo = terms->comboBox();
    QTest::mouseClick(combo, Qt::LeftButton);
    QTest::keyClick(combo, Qt::Key_Up);
    QTest::keyClick(combo, Qt::Key_Space);
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_EQ(terms->selectedText(), "Net 30");
    EXPECT_TRUE(chosen.empty());
    EXPECT_FALSE(combo->isEnabled());
}

// Tab in the open list chooses the item it is on and moves on, so what is typed next
// reaches the next field; after Return the box keeps Tab and typing.
TEST_F(AppDropdownTest, ClosingTheListGivesTabAndTypingBackToTheForm) {
    auto* terms = dropdown(0, true);
    auto* salary = appField("Salary", {}, &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(terms);
    layout->addWidget(salary);
    salary->show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QComboBox* combo = terms->comboBox();
    combo->setFocus(Qt::TabFocusReason);

    // These presses name no widget, so they go wherever the focus is, which is what this test is
    // about. From "Due on receipt", the first Down opens the list, the second reaches "Net 15",
    // and Tab takes it.
    keyboard::press(Qt::Key_Down);
    ASSERT_TRUE(combo->view()->isVisible());
    keyboard::press(Qt::Key_Down);
    keyboard::press(Qt::Key_Tab);
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_EQ(chosen, std::vector<int>{15});
    keyboard::write("5000");
    EXPECT_EQ(salary->text(), "5000");

    combo->setFocus(Qt::BacktabFocusReason);
    keyboard::press(Qt::Key_Down);
    keyboard::press(Qt::Key_Down);
    keyboard::press(Qt::Key_Return);
    EXPECT_EQ(chosen, (std::vector<int>{15, 30}));
    // Entering a line edit by Tab selects its text, so "0" replaces "5000" instead of adding to
    // it.
    keyboard::press(Qt::Key_Tab);
    keyboard::write("0");
    EXPECT_EQ(salary->text(), "0");
}

} // namespace
