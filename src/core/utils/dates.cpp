/*
 * Converts between calendar dates and fixed-position text, and moves dates by days. parse reports
 * failure by returning nothing, and parseStored wraps it to throw instead. fromYmd does not
 * validate, so its callers must check ok() when the parts may be out of range.
 */
#include "core/utils/dates.h"

#include "core/utils/format_exception.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace dates {

std::string iso(const Date& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::optional<Date> parse(std::string_view text) {
    // The length is tested first so that the indexing and the fixed offsets 0, 5 and 8 stay inside
    // the text.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const auto number = [&](std::size_t from, std::size_t length) -> std::optional<int> {
        int value = 0;
        const char* first = text.data() + from;
        const auto [end, error] = std::from_chars(first, first + length, value);
        // from_chars stops at the first character it cannot use, so "1x" would read as 1 without
        // the test on end.
        if (error != std::errc() || end != first + length)
            return std::nullopt;
        return value;
    };
    const auto year = number(0, 4), month = number(5, 2), day = number(8, 2);
    if (!year || !month || !day)
        return std::nullopt;
    const Date date = fromYmd(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day));
    // Catches numbers that form no real date, such as 2023-02-29.
    if (!date.ok())
        return std::nullopt;
    return date;
}

Date parseStored(std::string_view text) {
    if (const auto date = parse(text))
        return *date;
    throw FormatException("Invalid date: " + std::string(text));
}

Date addDays(const Date& date, int days) {
    // Going through a day count carries over month ends: 2024-02-28 plus 2 days is 2024-03-01.
    return Date{std::chrono::sys_days{date} + std::chrono::days{days}};
}

Date today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0.
    return fromYmd(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                   static_cast<unsigned>(local.tm_mday));
}

Date fromYmd(int year, unsigned month, unsigned day) {
    return Date{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
}

} // namespace dates
