#pragma once

#include "core/money/money.h"

#include <cstdint>
#include <string>
#include <vector>

struct LedgerLine {
    // What orders lines of the same date, the line's id last so that no two lines tie:
    // a page of the ledger starts after the key of the line that ends the one before.
    struct Key {
        std::string createdAt;
        std::string entryId;
        std::int64_t lineNo = 0;
        std::string lineId;
    };

    std::string entryDate;
    std::string entryNumber;
    std::string memo;
    Money debit;
    Money credit;
    // Debit minus credit after this line, whatever the account's type.
    Money runningBalance;
    Key key;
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
