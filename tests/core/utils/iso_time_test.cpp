/*
 * Checks the conversions between ISO 8601 text, local wall-clock times and moments in UTC, down to
 * the microsecond. Writers and readers are compared with values built directly from calendar
 * parts. Expected local values mostly come from `toLocal`, so those tests hold in whatever zone
 * the computer is set to, while one test sets a fixed zone to check the offset itself.
 */
#include "core/utils/iso_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

using namespace std::chrono;

// Builds the expected value as a plain sum since 1970-01-01 with no zone applied, so parts before
// that day give a negative count.
LocalDateTime local(int y, unsigned mo, unsigned d, int h, int mi, int s, long long us = 0) {
    return LocalDateTime(local_days{year{y} / mo / d}.time_since_epoch() + hours{h} + minutes{mi} +
                         seconds{s} + microseconds{us});
}

TEST(IsoTimeTest, WritesMillisecondsAlwaysAndMicrosecondsOnlyWhenSet) {
    EXPECT_EQ(IsoTime::formatLocal(local(2024, 3, 5, 14, 7, 9)), "2024-03-05T14:07:09.000");
    EXPECT_EQ(IsoTime::formatLocal(local(2024, 3, 5, 14, 7, 9, 120000)), "2024-03-05T14:07:09.120");
    EXPECT_EQ(IsoTime::formatLocal(local(2024, 3, 5, 14, 7, 9, 120456)), "2024-03-05T14:07:09.120456");
    EXPECT_EQ(IsoTime::formatLocal(local(987, 1, 2, 3, 4, 5, 6)), "0987-01-02T03:04:05.000006");
    // This is one microsecond before 1970, a count of -1. Splitting it into day and time must
    // round down, since rounding towards zero would land on 1970-01-01.
    EXPECT_EQ(IsoTime::formatLocal(local(1969, 12, 31, 23, 59, 59, 999999)), "1969-12-31T23:59:59.999999");
    const UtcDateTime utc(sys_days{year{2023} / 12 / 31}.time_since_epoch() + hours{23} + minutes{59} +
                          seconds{1} + microseconds{7});
    EXPECT_EQ(IsoTime::formatUtc(utc), "2023-12-31T23:59:01.000007Z");
    // The file stamp has hyphens in place of the colons of the time.
    EXPECT_EQ(IsoTime::fileStamp(utc), "2023-12-31T23-59-01.000007Z");
}

TEST(IsoTimeTest, ReadsLocalTimesOfEveryPrecision) {
    // Digits past the sixth are cut, not rounded: .1234567 gives 123456 microseconds. A space may
    // stand for the T, missing seconds count as zero, and a date alone means midnight.
    const struct {
        const char* text;
        LocalDateTime expected;
    } cases[] = {
        {"2024-03-05T14:07:09.120456", local(2024, 3, 5, 14, 7, 9, 120456)},
        {"2024-03-05T14:07:09.120", local(2024, 3, 5, 14, 7, 9, 120000)},
        {"2024-03-05T14:07:09.1234567", local(2024, 3, 5, 14, 7, 9, 123456)},
        {"2024-03-05 14:07:09", local(2024, 3, 5, 14, 7, 9)},
        {"2024-03-05T14:07", local(2024, 3, 5, 14, 7, 0)},
        {"2024-02-29", local(2024, 2, 29, 0, 0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsoTime::parseLocal(c.text), c.expected) << c.text;
}

TEST(IsoTimeTest, TurnsTimesWithAZoneIntoLocalTime) {
    const UtcDateTime noon(sys_days{year{2024} / 7 / 1}.time_since_epoch() + hours{12});
    EXPECT_EQ(IsoTime::parseLocal("2024-07-01T12:00:00.000Z"), IsoTime::toLocal(noon));
    EXPECT_EQ(IsoTime::parseLocal("2024-07-01T14:00:00+02:00"), IsoTime::toLocal(noon));
    // The offset is subtracted to reach UTC, so 07:30 at -04:30 becomes 12:00. The colon in the
    // offset is optional.
    EXPECT_EQ(IsoTime::parseLocal("2024-07-01T07:30:00-0430"), IsoTime::toLocal(noon));
}

TEST(IsoTimeTest, ReadsMomentsInUtc) {
    const UtcDateTime noon(sys_days{year{2024} / 7 / 1}.time_since_epoch() + hours{12} + microseconds{250});
    EXPECT_EQ(IsoTime::parseUtc("2024-07-01T12:00:00.000250Z"), noon);
    EXPECT_EQ(IsoTime::parseUtc("2024-07-01T14:00:00.000250+02:00"), noon);
    // Without a zone the text is this computer's wall-clock time.
    EXPECT_EQ(IsoTime::parseUtc(IsoTime::formatLocal(IsoTime::toLocal(noon))), noon);
    EXPECT_EQ(IsoTime::toUtc(IsoTime::toLocal(noon)), noon);
    // Text left over after the zone makes the whole value unreadable.
    EXPECT_EQ(IsoTime::parseUtc("2024-07-01T12:00:00Zjunk"), std::nullopt);
}

TEST(IsoTimeTest, LocalTimeGoesToUtcByTheComputersOffset) {
    const char* saved = std::getenv("TZ");
    // Copied because changing the environment may invalidate the pointer from getenv. After this
    // the pointer itself serves only to tell whether the variable was set.
    const std::string previous = saved ? saved : "";
    setenv("TZ", "XST-2", 1); // two hours ahead of UTC, no daylight saving
    // Makes the C library take up the changed variable, as the conversions below depend on it.
    tzset();
    const UtcDateTime noon(sys_days{year{2024} / 7 / 1}.time_since_epoch() + hours{12} + microseconds{250});
    EXPECT_EQ(IsoTime::parseUtc("2024-07-01T14:00:00.000250"), noon);
    EXPECT_EQ(IsoTime::toUtc(local(2024, 7, 1, 14, 0, 0, 250)), noon);
    // An unset variable is removed again, since an empty one is not the same as none. The checks
    // above do not end the test when they fail, so this still runs.
    saved ? setenv("TZ", previous.c_str(), 1) : unsetenv("TZ");
    tzset();
}

TEST(IsoTimeTest, RejectsTextThatIsNoDateAndTime) {
    // Among these are a day missing from that year, an hour without minutes, a point without
    // digits, a two-digit year and an offset of one digit.
    for (const char* text :
         {"", "yesterday", "2024-13-01", "2023-02-29", "2024-03-05T25:00", "2024-03-05T14",
          "2024-03-05T14:07:09.", "2024-03-05T14:07:09Q", "24-03-05", "2024-03-05T14:07+2"})
        EXPECT_EQ(IsoTime::parseLocal(text), std::nullopt) << text;
}

TEST(IsoTimeTest, RoundTripsToTheMicrosecond) {
    const LocalDateTime now = IsoTime::localNow();
    EXPECT_EQ(IsoTime::parseLocal(IsoTime::formatLocal(now)), now);
}

} // namespace
