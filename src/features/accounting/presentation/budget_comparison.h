#pragma once

#include "core/data_providers/list_provider.h"
#include "core/services/budget_row.h"

#include <QWidget>

#include <string>
#include <vector>

class AsyncSlot;
struct ScreenContext;
template <typename Row> class AppTable;

// A budget beside what the books show for its fiscal year, one row per account.
class BudgetComparison : public QWidget {
    Q_OBJECT
public:
    BudgetComparison(ScreenContext& screens, std::string budgetId, QWidget* parent = nullptr);

    AppTable<BudgetRow>* table() const { return _table; }

private:
    void showRows(const AsyncValue<std::vector<BudgetRow>>& rows);

    ScreenContext& _screens;
    std::string _budgetId;
    ListProvider<std::vector<BudgetRow>> _rows;
    AsyncSlot* _slot;
    AppTable<BudgetRow>* _table = nullptr;
    ListProvider<std::vector<BudgetRow>>::Subscription _watch;
};
