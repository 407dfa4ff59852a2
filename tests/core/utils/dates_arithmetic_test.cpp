/*
 * Checks day arithmetic on calendar dates by parsing stored text, shifting it and writing it back
 * as ISO text, and checks which stored text the parser refuses.
 */
#include "core/utils/dates.h"
#include "core/utils/format_exception.h"

#include <gtest/gtest.h>

namespace {

TEST(DatesArithmeticTest, AddDaysCrossesMonthsYearsAndLeapDays) {
    const struct {
        const char* from;
        int days;
        const char* expected;
    } cases[] = {
        {"2026-03-31", 1, "2026-04-01"}, {"2026-04-01", -1, "2026-03-31"}, {"2025-12-31", 1, "2026-01-01"},
        {"2028-02-28", 1, "2028-02-29"}, {"2027-03-01", -1, "2027-02-28"}, {"2026-01-15", 0, "2026-01-15"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dates::iso(dates::addDays(dates::parseStored(c.from), c.days)), c.expected) << c.from;
}

TEST(DatesArithmeticTest, ParseStoredRefusesTextThatIsNoDate) {
    // The time and zone after the date are dropped without shifting the day.
    EXPECT_EQ(dates::parseStored("2026-02-28T10:00:00Z"), dates::fromYmd(2026, 2, 28));
    EXPECT_THROW(dates::parseStored("2026-02-30"), FormatException);
    try {
        dates::parseStored("soon");
        // Reached only when nothing was thrown, so a silently accepted text fails the test.
        FAIL();
    } catch (const FormatException& e) {
        EXPECT_STREQ(e.what(), "Invalid date: soon");
    }
}

} // namespace
