/*
 * Counts whole months back from today, then days from that month's first.
 */
#include "core/services/sample_dates.h"

Date SampleDates::at(int monthsBack, int day) const {
    using namespace std::chrono;
    const year_month month = _today.year() / _today.month() - months(monthsBack);
    return Date(sys_days(month / 1) + days(day - 1));
}
