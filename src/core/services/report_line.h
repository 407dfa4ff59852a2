#pragma once

#include "core/money/money.h"

#include <string>
#include <vector>

// One account's line in a statement: its natural balance.
struct ReportLine {
    std::string code;
    std::string name;
    Money amount;

    static Money total(const std::vector<ReportLine>& lines) {
        Money sum;
        for (const auto& line : lines)
            sum += line.amount;
        return sum;
    }
};
