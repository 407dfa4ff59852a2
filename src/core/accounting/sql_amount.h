#pragma once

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

} // namespace sql_amount
