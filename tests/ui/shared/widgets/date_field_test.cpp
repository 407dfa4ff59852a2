/*
 * Drives a real date box with simulated clicks and key presses and checks its text, value, buttons
 * and the dates it reports. The fixture builds each box with a callback that appends to one shared
 * list, so a reported change can be told from a silent one, and with a clock fixed at 5 March
 * 2024, so that today is known. Tests that open the calendar reach it through the box, choose or
 * dismiss, then let queued events run before reading the result. Where one test runs several
 * cases, the list is emptied before each.
 */
#include "shared/widgets/date_field.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/widgets/field_frame.h"
#include "support/manual_clock.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono;

class DateFieldTest : public ::testing::Test {
protected:
    // The callback captures the fixture, so a box must not outlive its test; held in a local
    // pointer, it goes first.
    std::unique_ptr<DateField> field(std::optional<QDate> value, bool clearable) {
        auto made = std::make_unique<DateField>(
            "Due date", value, [this](std::optional<QDate> date) { changes.push_back(date); }, clearable,
            clock);
        made->show();
        return made;
    }

    // The buttons showing at the end of the box, in order.
    static std::vector<QPushButton*> endButtons(const DateField& field) {
        std::vector<QPushButton*> shown;
        // The search also gives hidden buttons. Visibility is asked relative to the frame, so it
        // does not depend on whether the window itself is on screen.
        for (QPushButton* button : field.frame()->findChildren<QPushButton*>())
            if (button->isVisibleTo(field.frame()))
                shown.push_back(button);
        // The search follows the object tree, not the screen, so the buttons are put in
        // left-to-right order here. Positions count from each button's parent and compare only
        // between buttons that share one.
        std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
        return shown;
    }

    // Tests read the calendar straight after this, so it must exist by the time the click returns.
    static void tap(DateField& field) { QTest::mouseClick(field.calendarButton(), Qt::LeftButton); }

    // Lets the picker's result reach the field.
    static void settle() { QCoreApplication::processEvents(); }

    // Noon UTC is 5 March on the local calendar too, from twelve hours behind UTC to just under
    // twelve ahead.
    ManualClock clock{ManualClock::utc(2024y / March / 5d, hours(12))};
    // One entry for each call, in order. An entry without a date means the box was cleared; an
    // empty list means the callback never ran.
    std::vector<std::optional<QDate>> changes;
};

} // namespace

TEST_F(DateFieldTest, ShowsNotSetOrTheDateInUsStyle) {
    auto empty = field(std::nullopt, false);
    EXPECT_EQ(empty->displayedText(), "Not set");
    auto set = field(QDate(2024, 3, 5), false);
    EXPECT_EQ(set->displayedText(), "5 Mar 2024");
    set->setValue(QDate(2023, 12, 25));
    EXPECT_EQ(set->displayedText(), "25 Dec 2023");
}

// The calendar button always ends the box, so a set due date's calendar is a click away.
TEST_F(DateFieldTest, TheCalendarButtonEndsTheBoxWithTheClearButtonBeforeItWhenSet) {
    auto empty = field(std::nullopt, true);
    // Being clearable is not enough: without a date there is nothing to clear, so no button is
    // made.
    EXPECT_EQ(empty->clearButton(), nullptr);
    EXPECT_EQ(endButtons(*empty), std::vector<QPushButton*>{empty->calendarButton()});
    // Icons have no equality of their own, so both are drawn at the same size and their images
    // compared.
    EXPECT_EQ(empty->calendarButton()->icon().pixmap(20).toImage(),
              icon("calendar_today", AppColors::slate, 20).pixmap(20).toImage());

    auto notClearable = field(QDate(2024, 3, 5), false);
    EXPECT_EQ(notClearable->clearButton(), nullptr);
    EXPECT_EQ(endButtons(*notClearable), std::vector<QPushButton*>{notClearable->calendarButton()});

    auto set = field(QDate(2024, 3, 5), true);
    ASSERT_NE(set->clearButton(), nullptr);
    EXPECT_EQ(endButtons(*set), (std::vector<QPushButton*>{set->clearButton(), set->calendarButton()}));
}

TEST_F(DateFieldTest, ClearButtonPassesNoneAndShowsNotSet) {
    auto set = field(QDate(2024, 3, 5), true);
    ASSERT_NE(set->clearButton(), nullptr);
    QTest::mouseClick(set->clearButton(), Qt::LeftButton);
    // One entry that holds no date, which is not the same as an empty list.
    EXPECT_EQ(changes, std::vector<std::optional<QDate>>{std::nullopt});
    EXPECT_EQ(set->value(), std::nullopt);
    EXPECT_EQ(set->displayedText(), "Not set");
    EXPECT_EQ(set->clearButton(), nullptr);
    EXPECT_EQ(set->pickerCalendar(), nullptr); // the click on the button is no tap on the box
}

TEST_F(DateFieldTest, PickerRunsFrom2000To2100AndStartsAtTodayWhenUnset) {
    auto empty = field(std::nullopt, false);
    tap(*empty);
    const QCalendarWidget* calendar = empty->pickerCalendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->minimumDate(), QDate(2000, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(2100, 1, 1));
    // Today comes from the fixture's clock, not from the computer's.
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 3, 5));
    QTest::keyClick(calendar->window(), Qt::Key_Escape);
}

TEST_F(DateFieldTest, PickingADayShowsItAndPassesItOn) {
    auto set = field(QDate(2023, 7, 1), false);
    tap(*set);
    QCalendarWidget* calendar = set->pickerCalendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(2023, 7, 1));
    // Selecting from code emits no click, so the signal is sent by hand; the click is what counts
    // as the choice.
    calendar->setSelectedDate(QDate(2023, 7, 14));
    emit calendar->clicked(QDate(2023, 7, 14));
    settle();
    EXPECT_EQ(changes, std::vector<std::optional<QDate>>{QDate(2023, 7, 14)});
    EXPECT_EQ(set->displayedText(), "14 Jul 2023");
}

TEST_F(DateFieldTest, DismissingThePickerChangesNothing) {
    auto set = field(QDate(2023, 7, 1), false);
    tap(*set);
    QCalendarWidget* calendar = set->pickerCalendar();
    ASSERT_NE(calendar, nullptr);
    // The selection moves before Escape, so a box that took a mere selection for a choice would
    // fail here.
    calendar->setSelectedDate(QDate(2023, 7, 14));
    QTest::keyClick(calendar->window(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(set->value(), QDate(2023, 7, 1));
    EXPECT_EQ(set->displayedText(), "1 Jul 2023");
}

// A click on the box puts the cursor there, so what is typed next goes into the box and
// not into a calendar that would take the keys as days (and Return as its choice).
TEST_F(DateFieldTest, AClickOnTheBoxLetsTheUserTypeADate) {
    auto set = field(QDate(2026, 12, 18), false);
    for (QWidget* target : {static_cast<QWidget*>(set->lineEdit()), static_cast<QWidget*>(set->frame())}) {
        changes.clear();
        // The first pass leaves 1 Dec 2024 in the box, so the second needs the old date back. The
        // list is already empty and must later hold just the typed date, so setting a value from
        // code must not report it.
        set->setValue(QDate(2026, 12, 18));
        // Six pixels from the left edge keeps the click on the frame away from the calendar button
        // at the right end.
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(6, target->height() / 2));
        settle();
        EXPECT_EQ(set->pickerCalendar(), nullptr) << target->metaObject()->className();
        ASSERT_TRUE(set->lineEdit()->hasFocus()) << target->metaObject()->className();
        // Selecting everything first makes the typed date replace the old one instead of being
        // inserted into it.
        QTest::keyClick(set->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(set->lineEdit(), "1 Dec 2024");
        QTest::keyClick(set->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(set->value(), QDate(2024, 12, 1)) << target->metaObject()->className();
        EXPECT_EQ(changes, std::vector<std::optional<QDate>>{QDate(2024, 12, 1)});
    }
}

// Down, Alt+Down and F4 open the calendar, and the arrows work in it at once.
TEST_F(DateFieldTest, KeysOpenTheCalendarWithTheArrowsAtWorkInIt) {
    auto set = field(QDate(2024, 3, 5), false);
    for (const auto& [key, modifier] : {std::pair{Qt::Key_Down, Qt::AltModifier}, std::pair{Qt::Key_F4, Qt::NoModifier},
                                        std::pair{Qt::Key_Down, Qt::NoModifier}}) {
        // A calendar left from the previous key would pass the check below without the new key
        // having done anything. The last one stays open for the arrow keys.
        if (set->pickerCalendar()) {
            set->pickerCalendar()->window()->close();
            settle();
        }
        QTest::keyClick(set->lineEdit(), key, modifier);
        ASSERT_NE(set->pickerCalendar(), nullptr) << key;
    }
    QCalendarWidget* calendar = set->pickerCalendar();
    QWidget* focused = calendar->window()->focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(calendar->isAncestorOf(focused));
    // Right goes from 5 to 6 March and Down adds a week, giving 13 March, which Return then
    // chooses.
    QTest::keyClick(focused, Qt::Key_Right);
    QTest::keyClick(focused, Qt::Key_Down);
    QTest::keyClick(focused, Qt::Key_Return);
    settle();
    EXPECT_EQ(set->value(), QDate(2024, 3, 13));
    EXPECT_EQ(changes, std::vector<std::optional<QDate>>{QDate(2024, 3, 13)});
}

// Refused text stays in the box as typed while the value stays at 5 March, as for 1999-12-31,
// which lies before the first allowed day, 1 January 2000. Emptying the box clears the date only
// if it is clearable; otherwise the old date comes back without an error.
TEST_F(DateFieldTest, ADateCanBeTypedAsShownOrAsYearMonthDay) {
    const struct {
        const char* typed;
        bool clearable;
        std::optional<QDate> value;
        const char* shown;
        bool refused;
    } cases[] = {
        {"18 Dec 2026", false, QDate(2026, 12, 18), "18 Dec 2026", false},
        {"2026-12-18", false, QDate(2026, 12, 18), "18 Dec 2026", false},
        {" 7 jan 2027 ", false, QDate(2027, 1, 7), "7 Jan 2027", false},
        {"31 Feb 2026", false, QDate(2024, 3, 5), "31 Feb 2026", true},
        {"tomorrow", false, QDate(2024, 3, 5), "tomorrow", true},
        {"1999-12-31", false, QDate(2024, 3, 5), "1999-12-31", true},
        {"", true, std::nullopt, "Not set", false},
        {"", false, QDate(2024, 3, 5), "5 Mar 2024", false},
    };
    for (const auto& c : cases) {
        changes.clear();
        auto set = field(QDate(2024, 3, 5), c.clearable);
        set->lineEdit()->setFocus();
        set->lineEdit()->selectAll();
        // Emptying the box is a step of its own because the rows with no text type nothing that
        // would replace the selection.
        QTest::keyClick(set->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(set->lineEdit(), c.typed);
        QTest::keyClick(set->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(set->value(), c.value) << c.typed;
        EXPECT_EQ(set->displayedText(), c.shown) << c.typed;
        EXPECT_EQ(set->error().has_value(), c.refused) << c.typed;
        if (c.refused)
            EXPECT_EQ(set->error(), "Enter a date like 18 Dec 2026 or 2026-12-18");
        // A report is due only when the value really changes: one for 18 Dec 2026 or a cleared
        // box, none for refused text or a restored date.
        EXPECT_EQ(changes.size(), c.value != QDate(2024, 3, 5) ? 1u : 0u) << c.typed;
    }
}
