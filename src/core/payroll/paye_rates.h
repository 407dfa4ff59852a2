#pragma once

#include "core/database/row.h"

#include <optional>
#include <vector>

// One band of yearly taxable income, in currency units.
struct PayeBracket {
    double fromAmount = 0;
    std::optional<double> toAmount; // none: no upper limit
    double ratePercent = 0;
};

// The statutory rates in force on one pay date.
struct PayeRates {
    std::vector<PayeBracket> brackets;
    double annualRebate = 0;
    double enpfEmployeePercent = 0;
    double enpfEmployerPercent = 0;
    std::optional<double> enpfMonthlyCeiling;

    // Reads `statutory_rates` rows, oldest first: every band counts, and for each other
    // kind the last row wins. A band limit that is given but is no number is refused.
    static PayeRates fromRows(const Rows& rows);
};
