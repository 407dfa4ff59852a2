/*
 * With an April start, 15 March 2024 gives 1 April 2023; 1 April 2024 gives itself.
 */
#include "features/accounting/domain/fiscal_year_start.h"

Date fiscalYearStart(const Date& date, unsigned startMonth) {
    const int year = static_cast<int>(date.year());
    const bool beforeStart = static_cast<unsigned>(date.month()) < startMonth;
    return dates::fromYmd(beforeStart ? year - 1 : year, startMonth, 1);
}
