#pragma once

#include "core/money/money.h"

#include <string>
#include <vector>

struct LedgerLine {
    std::string entryDate;
    std::string entryNumber;
    std::string memo;
    Money debit;
    Money credit;
    // Debit minus credit after this line, whatever the account's type.
    Money runningBalance;
};

// One account's lines over a period with the balance brought forward.
struct LedgerReport {
    Money openingBalance;
    std::vector<LedgerLine> lines;

    Money closing() const { return lines.empty() ? openingBalance : lines.back().runningBalance; }
    Money totalDebit() const {
        Money sum;
        for (const auto& line : lines)
            sum += line.debit;
        return sum;
    }
    Money totalCredit() const {
        Money sum;
        for (const auto& line : lines)
            sum += line.credit;
        return sum;
    }
};
