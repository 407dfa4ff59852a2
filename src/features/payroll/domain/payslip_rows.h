#pragma once

#include "core/database/row.h"
#include "core/utils/currency_format.h"

#include <QString>

#include <vector>

// One line of a payslip as shown and printed: a block heading, an amount or a total.
struct RRowLite {
    QString label;
    QString value;
    bool total = false;
    bool heading = false;
};

// Earnings, gross pay, deductions, net pay and the employer's contributions; a block
// without lines is left out, heading and all.
std::vector<RRowLite> payslipRows(const Row& payslip, const Rows& lines, const CurrencyFormat& format);
