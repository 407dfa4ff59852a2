#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// Calendar dates as the ledger stores them: "yyyy-MM-dd" text.
using Date = std::chrono::year_month_day;

namespace dates {

// "yyyy-MM-dd", the year padded to four digits.
std::string iso(const Date& date);
// Reads "yyyy-MM-dd" (a longer time stamp is cut to its date); nothing when it is no valid date.
std::optional<Date> parse(std::string_view text);
// Reads a stored "yyyy-MM-dd" date; text that is no valid date raises a FormatException.
Date parseStored(std::string_view text);
// The calendar date `days` days later (earlier when negative).
Date addDays(const Date& date, int days);
// The current calendar date where the user is.
Date today();
Date fromYmd(int year, unsigned month, unsigned day);

} // namespace dates
