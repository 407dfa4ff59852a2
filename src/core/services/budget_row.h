#pragma once

#include "core/services/budget_grid.h"

#include <string>

// One account of a budget beside what was actually booked, month by month.
struct BudgetRow {
    std::string code;
    std::string name;
    std::string type;
    MonthlyAmounts budget{};
    MonthlyAmounts actual{};

    Money budgetTotal() const { return Money::sum(budget); }
    Money actualTotal() const { return Money::sum(actual); }
};
