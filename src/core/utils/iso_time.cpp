/*
 * Converts time stamps between ISO-8601 text, UTC moments and wall-clock time. For reading,
 * parseIso takes the date, then passes one Scanner through the optional time and zone, and yields
 * either a local or a UTC value; parseLocal and parseUtc convert whichever came out to the type
 * they return. Writing goes through format, to which the UTC form adds "Z". The computer's zone
 * rules come from QDateTime, in toLocal and toUtc.
 */
#include "core/utils/iso_time.h"

#include "core/utils/dates.h"
#include "core/utils/overloaded.h"

#include <QDateTime>

#include <algorithm>
#include <variant>

namespace {

using namespace std::chrono;

// Appends `value` (0 or more) as `width` digits, with leading zeros.
void appendDigits(std::string& out, long long value, int width) {
    // Filled from the right, lowest digit first, so 7 with width 2 gives "07". The width must not
    // exceed the 20 characters of the buffer, and digits beyond the width are lost.
    char digits[20];
    for (int i = width - 1; i >= 0; --i, value /= 10)
        digits[i] = static_cast<char>('0' + value % 10);
    out.append(digits, static_cast<std::size_t>(width));
}

// Written digit by digit: every saved row takes two of these, and a formatted print
// of the same cost more than the row's own insert statement.
std::string format(microseconds sinceEpoch) {
    // Rounding down rather than towards zero keeps moments before 1970 on their own day and the
    // remaining time of day non-negative: one second before the epoch is 23:59:59 on 1969-12-31.
    const auto day = floor<days>(sinceEpoch);
    const year_month_day date{sys_days{day}};
    const hh_mm_ss time{sinceEpoch - day};
    const auto micros = time.subseconds().count();
    std::string iso;
    // Room for 26 characters with microseconds and for the "Z" that formatUtc appends.
    iso.reserve(27);
    const int year = static_cast<int>(date.year());
    // appendDigits can write neither a minus sign nor a fifth digit here, so other years take the
    // general conversion.
    if (year >= 0 && year <= 9999)
        appendDigits(iso, year, 4);
    else
        iso += std::to_string(year);
    iso += '-';
    appendDigits(iso, static_cast<unsigned>(date.month()), 2);
    iso += '-';
    appendDigits(iso, static_cast<unsigned>(date.day()), 2);
    iso += 'T';
    appendDigits(iso, time.hours().count(), 2);
    iso += ':';
    appendDigits(iso, time.minutes().count(), 2);
    iso += ':';
    appendDigits(iso, time.seconds().count(), 2);
    iso += '.';
    // 120456 microseconds are written as "120" and then "456"; 120000 stops after "120".
    appendDigits(iso, micros / 1000, 3);
    if (micros % 1000 != 0)
        appendDigits(iso, micros % 1000, 3);
    return iso;
}

// Reads the text left to right; every read fails softly so the parser can say "none".
class Scanner {
public:
    explicit Scanner(std::string_view text) : _text(text) {}

    bool atEnd() const { return _pos == _text.size(); }

    bool accept(char c) {
        if (atEnd() || _text[_pos] != c)
            return false;
        ++_pos;
        return true;
    }

    bool acceptAny(std::string_view chars) {
        if (atEnd() || chars.find(_text[_pos]) == std::string_view::npos)
            return false;
        ++_pos;
        return true;
    }

    // The NUL returned at the end is no digit, so the loops that test peek() stop there without a
    // bounds check of their own.
    char peek() const { return atEnd() ? '\0' : _text[_pos]; }

    // Exactly `count` decimal digits.
    std::optional<int> digits(int count) {
        // A failed read can leave the position after digits already taken; the callers then give
        // up on the whole text rather than try another form.
        int value = 0;
        for (int i = 0; i < count; ++i) {
            if (!isDigit(peek()))
                return std::nullopt;
            value = value * 10 + (_text[_pos++] - '0');
        }
        return value;
    }

    // One or more digits of a fraction of a second, to the microsecond (further digits dropped).
    std::optional<microseconds> fraction() {
        if (!isDigit(peek()))
            return std::nullopt;
        long long micros = 0;
        // The first digit is worth 100000 microseconds and the next 10000, so "12" gives 120000.
        // After six digits the scale is 0, and further digits are consumed without adding
        // anything.
        int scale = 100000;
        while (isDigit(peek())) {
            micros += (_text[_pos++] - '0') * scale;
            scale /= 10;
        }
        return microseconds(micros);
    }

private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    std::string_view _text;
    std::size_t _pos = 0;
};

// Reads hours and minutes, then seconds and a fraction if present, and leaves whatever follows for
// zoneOffset. "14:07" is complete, but a colon or a decimal mark with no digits after it fails.
std::optional<microseconds> timeOfDay(Scanner& in) {
    const auto h = in.digits(2);
    if (!h || !in.accept(':'))
        return std::nullopt;
    const auto m = in.digits(2);
    if (!m)
        return std::nullopt;
    int s = 0;
    microseconds fraction{0};
    if (in.accept(':')) {
        const auto seconds = in.digits(2);
        if (!seconds)
            return std::nullopt;
        s = *seconds;
        if (in.acceptAny(".,")) {
            const auto f = in.fraction();
            if (!f)
                return std::nullopt;
            fraction = *f;
        }
    }
    // Two digits can spell up to 99, so the ranges are tested here. 24:00 and a leap second
    // written as 60 are refused.
    if (*h > 23 || *m > 59 || s > 59)
        return std::nullopt;
    return hours(*h) + minutes(*m) + seconds(s) + fraction;
}

// The zone after a time: "Z", or a sign with hours and optional minutes ("+02", "+0200",
// "+02:00"); none when the text is no zone.
std::optional<minutes> zoneOffset(Scanner& in) {
    if (in.acceptAny("Zz"))
        return minutes(0);
    // Kept before acceptAny moves past it, because the sign is applied only at the end.
    const char sign = in.peek();
    if (!in.acceptAny("+-"))
        return std::nullopt;
    const auto h = in.digits(2);
    if (!h)
        return std::nullopt;
    int m = 0;
    // Anything after the hours must be minutes, so "+02:" with nothing behind the colon is
    // refused.
    if (!in.atEnd()) {
        in.accept(':');
        const auto mm = in.digits(2);
        if (!mm)
            return std::nullopt;
        m = *mm;
    }
    if (*h > 23 || m > 59)
        return std::nullopt;
    const minutes offset = hours(*h) + minutes(m);
    return sign == '-' ? -offset : offset;
}

// A time stamp as written: wall-clock time without a zone, a UTC moment with one.
std::optional<std::variant<LocalDateTime, UtcDateTime>> parseIso(std::string_view text) {
    // The length test also protects substr(10) below, which throws on a shorter text.
    const auto date = text.size() >= 10 ? dates::parse(text.substr(0, 10)) : std::nullopt;
    if (!date)
        return std::nullopt;
    Scanner in(text.substr(10));

    microseconds time{0};
    if (in.acceptAny("Tt ")) {
        const auto parsed = timeOfDay(in);
        if (!parsed)
            return std::nullopt;
        time = *parsed;
    }
    // Without a zone the value stays wall-clock time; a date alone becomes local midnight.
    if (in.atEnd())
        return LocalDateTime(local_days(*date).time_since_epoch() + time);
    const auto offset = zoneOffset(in);
    if (!offset || !in.atEnd())
        return std::nullopt;
    // The offset says how far the written time is ahead of UTC, so it is subtracted: 14:07+02:00
    // is 12:07 UTC.
    return UtcDateTime(sys_days(*date).time_since_epoch() + time - *offset);
}

} // namespace

UtcDateTime IsoTime::utcNow() {
    return time_point_cast<microseconds>(system_clock::now());
}

LocalDateTime IsoTime::localNow() {
    return toLocal(utcNow());
}

LocalDateTime IsoTime::toLocal(UtcDateTime time) {
    // The offset is looked up by whole second but added to the full time, so the microseconds are
    // kept.
    const auto secs = floor<seconds>(time).time_since_epoch().count();
    const seconds offset(QDateTime::fromSecsSinceEpoch(secs).offsetFromUtc());
    return LocalDateTime(time.time_since_epoch() + offset);
}

UtcDateTime IsoTime::toUtc(LocalDateTime time) {
    const auto secs = floor<seconds>(time);
    const auto day = floor<days>(secs);
    const year_month_day date{day};
    const hh_mm_ss clock{secs - day};
    // Qt works out the offset in force at this date and time, which can differ between summer and
    // winter. The part below a second is left out here and added back to the result.
    const QDateTime local(
        QDate(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
              static_cast<int>(static_cast<unsigned>(date.day()))),
        QTime(static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
              static_cast<int>(clock.seconds().count())),
        Qt::LocalTime);
    return UtcDateTime(seconds(local.toSecsSinceEpoch()) + (time - secs));
}

std::string IsoTime::formatUtc(UtcDateTime time) {
    return format(time.time_since_epoch()) + "Z";
}

std::string IsoTime::formatLocal(LocalDateTime time) {
    return format(time.time_since_epoch());
}

std::string IsoTime::fileStamp(UtcDateTime time) {
    std::string stamp = formatUtc(time);
    std::replace(stamp.begin(), stamp.end(), ':', '-');
    return stamp;
}

std::optional<LocalDateTime> IsoTime::parseLocal(std::string_view text) {
    const auto parsed = parseIso(text);
    if (!parsed)
        return std::nullopt;
    return std::visit(
        Overloaded{[](LocalDateTime local) { return local; }, [](UtcDateTime utc) { return toLocal(utc); }},
        *parsed);
}

std::optional<UtcDateTime> IsoTime::parseUtc(std::string_view text) {
    const auto parsed = parseIso(text);
    if (!parsed)
        return std::nullopt;
    return std::visit(
        Overloaded{[](LocalDateTime local) { return toUtc(local); }, [](UtcDateTime utc) { return utc; }},
        *parsed);
}
