#include "core/utils/clock.h"

#include "support/manual_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

using namespace std::chrono;

// Runs the body with the process in another time zone (POSIX form, so no zone files are
// needed) and puts the old one back.
template <typename Body> void inTimeZone(const char* zone, Body body) {
    const char* old = std::getenv("TZ");
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("TZ", zone, 1);
    tzset();
    body();
    if (saved)
        setenv("TZ", saved->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(ClockTest, TodayIsTheLocalCalendarDateOfNow) {
    const ManualClock clock(ManualClock::utc(2025y / March / 5, hours(22)));
    inTimeZone("UTC0", [&] { EXPECT_EQ(clock.today(), 2025y / March / 5); });
    inTimeZone("SAST-2", [&] { EXPECT_EQ(clock.today(), 2025y / March / 6); });
    inTimeZone("EST5", [&] { EXPECT_EQ(clock.today(), 2025y / March / 5); });
}

TEST(ClockTest, SystemClockFollowsTheComputersTime) {
    const auto before = system_clock::now();
    const auto now = Clock::system().now();
    EXPECT_GE(now, before);
    EXPECT_LE(now, system_clock::now());
}

} // namespace
