#pragma once

#include "core/database/local_store.h"
#include "core/services/budget_grid.h"

#include <optional>
#include <string>

// Keeps budgets: one amount per account and month of a fiscal year.
class BudgetService {
public:
    BudgetService(LocalStore& store, std::optional<std::string> userId)
        : _store(store), _userId(std::move(userId)) {}

    Row create(const std::string& name, const std::string& fiscalYearId);
    BudgetGrid grid(const std::string& budgetId);
    // Writes only the amounts that changed; accounts left out of the grid lose their lines.
    void saveGrid(const std::string& budgetId, const BudgetGrid& grid);

private:
    LocalStore& _store;
    std::optional<std::string> _userId;
};
