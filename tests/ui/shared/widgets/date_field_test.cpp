#include "shared/widgets/date_field.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/widgets/field_frame.h"
#include "support/manual_clock.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::chrono;

class DateFieldTest : public ::testing::Test {
protected:
    std::unique_ptr<DateField> field(std::optional<QDate> value, bool clearable) {
        auto made = std::make_unique<DateField>(
            "Due date", value, [this](std::optional<QDate> date) { changes.push_back(date); }, clearable,
            clock);
        made->show();
        return made;
    }

    // The icon showing at the end of the box, when it is a plain picture.
    static QImage endPicture(const DateField& field) {
        for (const QLabel* label : field.frame()->findChildren<QLabel*>()) {
            if (label->isVisibleTo(field.frame()) && !label->pixmap().isNull())
                return label->pixmap().toImage();
        }
        return {};
    }

    static void tap(DateField& field) { QTest::mouseClick(field.frame(), Qt::LeftButton); }

    // Lets the picker's result reach the field.
    static void settle() { QCoreApplication::processEvents(); }

    ManualClock clock{ManualClock::utc(2024y / March / 5d, hours(12))};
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

TEST_F(DateFieldTest, ClearableButEmptyShowsTheCalendarIconNotTheClearButton) {
    auto empty = field(std::nullopt, true);
    EXPECT_EQ(empty->clearButton(), nullptr);
    EXPECT_EQ(endPicture(*empty), Icons::pixmap("calendar_today", AppColors::slate, 20).toImage());

    auto notClearable = field(QDate(2024, 3, 5), false);
    EXPECT_EQ(notClearable->clearButton(), nullptr);
}

TEST_F(DateFieldTest, ClearButtonPassesNoneAndShowsNotSet) {
    auto set = field(QDate(2024, 3, 5), true);
    ASSERT_NE(set->clearButton(), nullptr);
    QTest::mouseClick(set->clearButton(), Qt::LeftButton);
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
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 3, 5));
}

TEST_F(DateFieldTest, PickingADayShowsItAndPassesItOn) {
    auto set = field(QDate(2023, 7, 1), false);
    tap(*set);
    QCalendarWidget* calendar = set->pickerCalendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(2023, 7, 1));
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
    calendar->setSelectedDate(QDate(2023, 7, 14));
    QTest::keyClick(calendar->window(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(set->value(), QDate(2023, 7, 1));
    EXPECT_EQ(set->displayedText(), "1 Jul 2023");
}
