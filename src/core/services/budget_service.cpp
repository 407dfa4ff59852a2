/*
 * Creates budgets and stores their monthly amounts as one line per account and month. Saving a
 * grid compares it with the stored lines and touches only what differs, all in one transaction.
 */
#include "core/services/budget_service.h"

#include <map>

namespace {

// Joins account and month into one lookup key, such as "a1|3" for March's position in a fiscal
// year starting in January.
std::string lineKey(const std::string& accountId, std::int64_t month) {
    return accountId + "|" + std::to_string(month);
}

} // namespace

Row BudgetService::create(const std::string& name, const std::string& fiscalYearId) {
    return _store.save("budgets", {{"name", name}, {"fiscal_year_id", fiscalYearId}}, {.userId = _userId});
}

BudgetGrid BudgetService::grid(const std::string& budgetId) {
    return budget_grid::load(_store, budgetId);
}

void BudgetService::saveGrid(const std::string& budgetId, const BudgetGrid& grid) {
    _store.db().transaction([&] {
        std::map<std::string, Row> existing;
        for (auto& line : _store.list("budget_lines", {.where = "budget_id = ?", .args = {budgetId}})) {
            const std::string key =
                lineKey(line["account_id"].get<std::string>(), line["month"].get<std::int64_t>());
            existing[key] = std::move(line);
        }

        for (const auto& [accountId, amounts] : grid)
            for (std::int64_t month = 1; month <= 12; ++month) {
                const Money amount = amounts[static_cast<std::size_t>(month - 1)];
                // Taking the line out of the map marks it as handled; whatever remains after the
                // loop has no place in the grid.
                const auto stored = existing.extract(lineKey(accountId, month));
                if (stored) {
                    // An amount changed to zero is written as zero and its line stays; only a
                    // month without a line skips zeros.
                    if (amount != Money::parse(stored.mapped()["amount"]))
                        _store.save("budget_lines",
                                    {{"id", stored.mapped()["id"]}, {"amount", amount.toDecimalString()}},
                                    {.audit = false});
                } else if (!amount.isZero()) {
                    _store.save("budget_lines",
                                {{"budget_id", budgetId},
                                 {"account_id", accountId},
                                 {"month", month},
                                 {"amount", amount.toDecimalString()}},
                                {.audit = false});
                }
            }

        // These lines belong to accounts missing from the grid, so passing an empty grid clears
        // the whole budget.
        for (const auto& [key, line] : existing)
            _store.softDelete("budget_lines", line["id"].get<std::string>());
    });
}
