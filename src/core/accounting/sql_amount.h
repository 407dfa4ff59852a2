#pragma once

#include "core/accounting/money.h"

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

// A sum of `hundredths` as read back from SQL; the null of a sum over no rows is zero.
inline Money summed(const nlohmann::ordered_json& value) {
    return value.is_number_integer() ? Money(value.get<std::int64_t>()) : Money();
}

} // namespace sql_amount
