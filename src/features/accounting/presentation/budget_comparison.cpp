/*
 * Compares the budgeted and actual totals of each account for one budget. The provider loads the
 * rows and loads them again when the stored data changes, and showRows passes them to the slot or
 * shows the error. The totals, difference and share used are worked out in the cells, so the rows
 * are kept as the report service gives them.
 */
#include "features/accounting/presentation/budget_comparison.h"

#include "core/providers/app_context.h"
#include "core/services/report_service.h"
#include "features/accounting/domain/budget_months.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/app_table.h"
#include "shared/widgets/async_slot.h"
#include "shared/widgets/empty_state.h"

#include <QVBoxLayout>

namespace {

// Spending above the plan, or earning below it, is the unfavourable side.
std::optional<QColor> differenceColour(const BudgetRow& row) {
    const Money actual = row.actualTotal();
    const Money budget = row.budgetTotal();
    if (actual == budget)
        return std::nullopt;
    // With a budget of 100, an expense of 120 is above plan and red, while an income of 120 is
    // green. Every type other than "expense" is judged like income.
    const bool above = actual > budget;
    const bool favourable = row.type == "expense" ? !above : above;
    return favourable ? AppColors::green : AppColors::red;
}

} // namespace

// The loader reads the budget id from the member and not from the parameter, which has been moved
// from. The member is declared before the provider, so it is set by the time the provider is
// built.
BudgetComparison::BudgetComparison(ScreenContext& screens, std::string budgetId, QWidget* parent)
    : QWidget(parent), _screens(screens), _budgetId(std::move(budgetId)),
      _rows([this] { return _screens.app.reportService().budgetVsActual(_budgetId); }), _slot(new AsyncSlot) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_slot);
    _slot->showLoading();
    connect(&_screens.app.dataVersion(), &DataVersion::changed, this, [this] { _rows.reload(); });
    _watch = _rows.subscribe([this](const AsyncValue<std::vector<BudgetRow>>& rows) { showRows(rows); });
}

void BudgetComparison::showRows(const AsyncValue<std::vector<BudgetRow>>& rows) {
    if (rows.error) {
        _slot->showError(QString::fromStdString(rows.errorText));
        return;
    }
    // Still loading: what the slot shows is left alone.
    if (!rows.data)
        return;
    // Built with the first data; later loads replace the rows.
    if (!_table) {
        auto money = [this](Money amount) {
            return QString::fromStdString(_screens.app.currencyFormat().format(amount));
        };
        _table = new AppTable<BudgetRow>(
            {{"Account", [](const BudgetRow& r) { return cellText(QString::fromStdString(r.code + "  " + r.name), {.bold = true}); },
              4},
             {"Budget", [money](const BudgetRow& r) { return cellText(money(r.budgetTotal()), {.right = true}); }, 2,
              true},
             {"Actual", [money](const BudgetRow& r) { return cellText(money(r.actualTotal()), {.right = true}); }, 2,
              true},
             {"Difference",
              [money](const BudgetRow& r) {
                  // Actual minus budget, so 120 spent of 100 shows as 20 and 80 as -20. The sign
                  // tells the direction and the colour tells whether it is good.
                  return cellText(money(r.actualTotal() - r.budgetTotal()),
                                  {.bold = true, .color = differenceColour(r), .right = true});
              },
              2, true},
             {"Used",
              [](const BudgetRow& r) {
                  return cellText(QString::fromStdString(budget_months::usedText(r.budgetTotal(), r.actualTotal())),
                                  {.right = true});
              },
              1, true}},
            {}, {}, new EmptyState("compare_arrows", "Nothing to compare yet", "Set some budget amounts first."));
        _table->setFitToRows(true);
        _slot->showContent(_table);
    }
    _table->setRows(*rows.data);
}
