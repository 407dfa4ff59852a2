/*
 * Checks that the two ends of a RangeBar stay in order: an end moved past the other takes the
 * other along to the same date. The first test runs the rule alone through withFrom and withTo;
 * the second picks a date in the calendar and follows it to the callback, the fields and the
 * stored range.
 */
#include "shared/widgets/range_bar.h"

#include "shared/widgets/date_field.h"

#include <QCalendarWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

const QDate tenth(2024, 3, 10);
const QDate twentieth(2024, 3, 20);

} // namespace

TEST(RangeBarTest, FromNeverEndsUpAfterTo) {
    struct Case {
        const char* name;
        bool movesFrom;
        // An empty value stands for no date chosen, which must leave the range as it was.
        std::optional<QDate> chosen;
        RangeBar::Range expected;
    };
    const Case cases[] = {
        {"from after to drags to along", true, QDate(2024, 3, 25), {QDate(2024, 3, 25), QDate(2024, 3, 25)}},
        {"from inside the range", true, QDate(2024, 3, 15), {QDate(2024, 3, 15), twentieth}},
        {"from on the to date", true, twentieth, {twentieth, twentieth}},
        {"no from keeps the old one", true, std::nullopt, {tenth, twentieth}},
        {"to before from drags from along", false, QDate(2024, 3, 5), {QDate(2024, 3, 5), QDate(2024, 3, 5)}},
        {"to inside the range", false, QDate(2024, 3, 15), {tenth, QDate(2024, 3, 15)}},
        {"no to keeps the old one", false, std::nullopt, {tenth, twentieth}},
    };
    for (const Case& c : cases) {
        // Each case starts afresh from 10 to 20 March. Moving the start to the 25th gives 25 to
        // 25, while moving it to the 15th gives 15 to 20.
        const RangeBar::Range range = c.movesFrom ? RangeBar::withFrom(tenth, twentieth, c.chosen)
                                                  : RangeBar::withTo(tenth, twentieth, c.chosen);
        EXPECT_EQ(range, c.expected) << c.name;
    }
}

TEST(RangeBarTest, PickingAFromDateLaterThanToMovesBothFields) {
    std::vector<RangeBar::Range> reported;
    RangeBar bar(tenth, twentieth, [&](QDate from, QDate to) { reported.emplace_back(from, to); });
    bar.show();
    EXPECT_EQ(bar.fromField()->width(), RangeBar::fieldWidth);
    EXPECT_EQ(bar.toField()->width(), RangeBar::fieldWidth);
    EXPECT_EQ(bar.fromField()->clearButton(), nullptr);

    bar.fromField()->openPicker();
    QCalendarWidget* calendar = bar.fromField()->pickerCalendar();
    ASSERT_NE(calendar, nullptr);
    calendar->setSelectedDate(QDate(2024, 3, 25));
    // Selecting a date in code does not activate it. QCalendarWidget sends this signal when the
    // user double-clicks a date or presses Enter, so the test emits it to complete the pick.
    emit calendar->activated(QDate(2024, 3, 25));
    QCoreApplication::processEvents();

    const RangeBar::Range expected{QDate(2024, 3, 25), QDate(2024, 3, 25)};
    // Comparing the whole list also checks the count: moving both ends makes one report with the
    // final range, not one for each field.
    EXPECT_EQ(reported, std::vector<RangeBar::Range>{expected});
    EXPECT_EQ(bar.toField()->displayedText(), "25 Mar 2024");
    EXPECT_EQ(bar.from(), expected.first);
    EXPECT_EQ(bar.to(), expected.second);
}
