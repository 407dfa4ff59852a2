/*
 * Checks that a fiscal year starts on the first of its start month, in the date's own year once
 * that month is reached and otherwise a year earlier: with an April start, 31 March 2026 gives 1
 * April 2025.
 */
#include "features/accounting/domain/fiscal_year_start.h"

#include <gtest/gtest.h>

TEST(FiscalYearStart, StartsInTheStartMonthOfThisOrThePreviousYear) {
    struct Case {
        Date date;
        unsigned startMonth;
        Date start;
    };
    const Case cases[] = {
        {dates::fromYmd(2026, 3, 31), 4, dates::fromYmd(2025, 4, 1)},
        {dates::fromYmd(2026, 4, 1), 4, dates::fromYmd(2026, 4, 1)},
        {dates::fromYmd(2026, 12, 16), 4, dates::fromYmd(2026, 4, 1)},
        {dates::fromYmd(2026, 1, 1), 1, dates::fromYmd(2026, 1, 1)},
        {dates::fromYmd(2026, 11, 30), 12, dates::fromYmd(2025, 12, 1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fiscalYearStart(c.date, c.startMonth), c.start) << dates::iso(c.date);
}
