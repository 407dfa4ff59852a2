/*
 * Builds a single table of pay runs over the shared payRuns list. The columns turn each row into
 * cells, with amounts going through the app's currency format, and a tap leads to the page of the
 * run with that id. The order of the runs is the list's own, as nothing is sorted here.
 */
#include "features/payroll/presentation/pay_runs_tab.h"

#include "core/providers/app_context.h"
#include "features/payroll/domain/payroll_lists.h"
#include "features/payroll/domain/payroll_text.h"
#include "features/payroll/domain/row_text.h"
#include "shared/screen_context.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/provided_table.h"

#include <QVBoxLayout>

PayRunsTab::PayRunsTab(ScreenContext& screens, PayrollLists& lists, QWidget* parent) : QWidget(parent) {
    AppContext& app = screens.app;
    // Makes a cell builder that runs long after the constructor is done, so the column name must
    // be a string literal and the app must outlive the table.
    auto money = [&app](const char* column, bool bold = false) {
        return [&app, column, bold](const Row& run) {
            const std::string amount = row_text::of(run, column).toStdString();
            return cellText(QString::fromStdString(app.currencyFormat().formatString(amount)),
                            {.bold = bold, .right = true});
        };
    };
    std::vector<Col<Row>> columns{
        {"Period", [](const Row& run) { return cellText(payroll_text::period(run), {.bold = true}); }, 4},
        {"Pay date", [](const Row& run) { return cellText(fmtDate(row_text::of(run, "pay_date"))); }, 2},
        {"Gross pay", money("total_gross"), 2, true},
        {"PAYE", money("total_paye"), 2, true},
        {"Net pay", money("total_net", true), 2, true},
        {"Status", [](const Row& run) { return cellChip(StatusChip::of(row_text::of(run, "status"))); }, 2},
    };
    auto* empty = new EmptyState("payments", "No pay runs yet",
                                 "A pay run works out everyone's pay, PAYE and ENPF for one period.");
    // The last argument is a row filter in which true keeps the row; cancelled runs, whose status
    // is void, are left out by it.
    _table = new ProvidedTable(
        lists.payRuns(), std::move(columns),
        [&screens](const Row& run) { screens.go("/payroll/run/" + QString::fromStdString(row_text::id(run))); },
        empty, [](const Row& run) { return row_text::of(run, "status") != "void"; });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_table);
}
