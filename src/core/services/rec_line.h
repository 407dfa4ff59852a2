#pragma once

#include "core/money/money.h"

#include <string>

// One ledger line of a bank account offered for reconciliation.
struct RecLine {
    std::string lineId;
    std::string entryDate;
    std::string entryNumber;
    std::string memo;
    // Debit minus credit: money in is positive, money out negative.
    Money amount;
};
