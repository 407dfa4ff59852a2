#pragma once

#include "core/money/money.h"

#include <string>
#include <vector>

// One equity account: its natural balance before the period and its movement within it.
struct EquityRow {
    std::string code;
    std::string name;
    Money opening;
    Money movement;
};

// The statement of changes in owner's equity over a period.
struct EquityStatement {
    std::vector<EquityRow> rows;
    // Total equity at the start of the period, earnings not yet closed included.
    Money opening;
    Money profit;

    Money movements() const {
        Money sum;
        for (const auto& row : rows)
            sum += row.movement;
        return sum;
    }
    Money closing() const { return opening + movements() + profit; }
};
