#pragma once

#include <chrono>

// The one source of the current time. Production code asks the system clock; tests
// hand in a clock of their own so that time stamps and dates are known in advance.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
    // The calendar date of now() in the computer's time zone.
    std::chrono::year_month_day today() const;

    static const Clock& system();
};
