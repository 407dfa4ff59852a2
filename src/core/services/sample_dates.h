#pragma once

#include "core/utils/dates.h"

// Dates counted back from the day the sample data is loaded, so the data always looks recent.
class SampleDates {
public:
    explicit SampleDates(Date today) : _today(today) {}

    const Date& today() const { return _today; }
    // Day `day` of the month `monthsBack` months before this one; the calendar carries
    // months below 1 into the year before, and day 0 is the last day of the month before.
    Date at(int monthsBack, int day) const;
    Date fromToday(int days) const { return dates::addDays(_today, days); }

private:
    Date _today;
};
