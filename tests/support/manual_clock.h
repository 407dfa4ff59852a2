#pragma once

#include "core/utils/clock.h"

// A clock that stands still at the time a test sets.
class ManualClock : public Clock {
public:
    explicit ManualClock(TimePoint time = {}) : _time(time) {}

    TimePoint now() const override { return _time; }
    void set(TimePoint time) { _time = time; }
    void advance(std::chrono::system_clock::duration by) { _time += by; }

    // A UTC moment given by its calendar date and time of day.
    static TimePoint utc(std::chrono::year_month_day date, std::chrono::seconds timeOfDay = {}) {
        return std::chrono::sys_days(date) + timeOfDay;
    }

private:
    TimePoint _time;
};
