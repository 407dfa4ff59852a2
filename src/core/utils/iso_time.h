#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

using UtcDateTime = std::chrono::sys_time<std::chrono::microseconds>;
// A wall-clock time of this computer, without a zone.
using LocalDateTime = std::chrono::local_time<std::chrono::microseconds>;

// ISO-8601 text of time stamps: always milliseconds, three more digits only when the
// microseconds are not zero.
class IsoTime {
public:
    static UtcDateTime utcNow();
    static LocalDateTime localNow();
    static LocalDateTime toLocal(UtcDateTime time);
    static UtcDateTime toUtc(LocalDateTime time);

    // "2024-03-05T14:07:09.120Z"
    static std::string formatUtc(UtcDateTime time);
    // "2024-03-05T14:07:09.120456"
    static std::string formatLocal(LocalDateTime time);
    // The UTC form with every ":" replaced by "-", fit for a file name.
    static std::string fileStamp(UtcDateTime time);

    // A date, optionally followed ("T" or a blank) by hours and minutes, seconds and a
    // fraction, and a zone ("Z", "+02:00"); a time with a zone is turned into local time.
    static std::optional<LocalDateTime> parseLocal(std::string_view text);
    // The same forms as a moment in UTC; a time without a zone is local time.
    static std::optional<UtcDateTime> parseUtc(std::string_view text);
};
