#pragma once

#include "core/money/money.h"
#include "core/utils/format_exception.h"

#include <nlohmann/json.hpp>

#include <string>

// Amounts and quantities are stored as decimal text; SQL sums them as whole
// hundredths (or ten-thousandths) so that no rounding error can build up.
namespace sql_amount {

inline std::string hundredths(const std::string& column) {
    return "CAST(ROUND(CAST(" + column + " AS REAL) * 100) AS INTEGER)";
}

inline std::string tenThousandths(const std::string& column) {
    return "CAST(ROUND(CAST(" + column + " AS REAL) * 10000) AS INTEGER)";
}

// `a + b` inside a trigger, refusing the write where SQLite would carry a sum past the
// 64-bit range on as an inexact real.
inline std::string checkedSum(const std::string& a, const std::string& b) {
    return "CASE WHEN typeof(" + a + " + " + b + ") = 'integer' THEN " + a + " + " + b +
           " ELSE RAISE(ABORT, '" + decimal_text::tooLarge + "') END";
}

// A sum of counts as read back from SQL; the null of a sum over no rows is zero, and
// anything but an exact integer is a sum that left the range.
inline std::int64_t summedCount(const nlohmann::ordered_json& value) {
    if (value.is_null())
        return 0;
    if (!value.is_number_integer())
        throw FormatException(decimal_text::tooLarge);
    return value.get<std::int64_t>();
}

// A sum of `hundredths` as read back from SQL.
inline Money summed(const nlohmann::ordered_json& value) {
    return Money(summedCount(value));
}

} // namespace sql_amount
