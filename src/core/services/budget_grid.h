#pragma once

#include "core/money/money.h"
#include "core/database/local_store.h"

#include <array>
#include <map>
#include <string>

// Twelve amounts, index 0 being the first month of the fiscal year.
using MonthlyAmounts = std::array<Money, 12>;

// A budget's amounts by account id.
using BudgetGrid = std::map<std::string, MonthlyAmounts>;

namespace budget_grid {

// The live lines of the budget, in creation order. Every account with a line gets twelve
// amounts; a line of month 1 to 12 sets its month, and a later line of that month wins.
BudgetGrid load(LocalStore& store, const std::string& budgetId);

} // namespace budget_grid
