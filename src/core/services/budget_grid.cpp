/*
 * Builds a budget's grid of twelve monthly amounts per account from its stored lines.
 */
#include "core/services/budget_grid.h"

namespace budget_grid {

BudgetGrid load(LocalStore& store, const std::string& budgetId) {
    BudgetGrid grid;
    for (const auto& line : store.list("budget_lines", {.where = "budget_id = ?", .args = {budgetId}})) {
        // Creates the account's twelve zeros even if the month below is rejected.
        MonthlyAmounts& amounts = grid[line["account_id"].get<std::string>()];
        const auto& month = line["month"];
        // Month 12 lands at index 11; other values are skipped.
        if (month.is_number_integer() && month.get<std::int64_t>() >= 1 && month.get<std::int64_t>() <= 12)
            amounts[month.get<std::size_t>() - 1] = Money::parse(line["amount"]);
    }
    return grid;
}

} // namespace budget_grid
