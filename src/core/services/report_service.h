#pragma once

#include "core/database/local_store.h"
#include "core/services/account_totals.h"
#include "core/services/aging_row.h"
#include "core/services/balance_sheet.h"
#include "core/services/budget_row.h"
#include "core/services/equity_statement.h"
#include "core/services/ledger_report.h"
#include "core/services/profit_loss.h"
#include "core/services/tax_report.h"
#include "core/utils/dates.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct TotalsOptions {
    // First date counted; none counts from the first entry.
    std::optional<Date> from;
    // Year-end closing entries are left out of period totals unless asked for.
    bool includeClosing = false;
};

// Computes every report on each call, the statements from the ledger totals and the
// others from the journal; writes nothing.
class ReportService {
public:
    explicit ReportService(LocalStore& store) : _store(store) {}

    // One row per account with at least one counted line up to and including `asAt`, by code.
    std::vector<AccountTotals> totals(const Date& asAt, const TotalsOptions& options = {});
    ProfitLoss profitAndLoss(const Date& from, const Date& to);
    BalanceSheet balanceSheet(const Date& asAt);
    EquityStatement equity(const Date& from, const Date& to);

    // What customers (receivables) or suppliers owed on `asAt` by age (`AgingAsAt`), one
    // row per contact, by name without regard to case.
    std::vector<AgingRow> aging(const Date& asAt, bool receivables);
    TaxReport taxReport(const Date& from, const Date& to);
    // With a contact id only that contact's lines count, for the opening balance too.
    LedgerReport ledger(const std::string& accountId, const Date& from, const Date& to,
                        const std::optional<std::string>& contactId = std::nullopt);
    // By account code; empty when the budget or its fiscal year does not exist.
    std::vector<BudgetRow> budgetVsActual(const std::string& budgetId);

private:
    // The stored decimal amount in `column` as whole hundredths, for summing in SQL.
    static std::string _c(const std::string& column);
    static ProfitLoss profitLossOf(const std::vector<AccountTotals>& rows);
    Money documentSubtotals(const std::string& types, const Date& from, const Date& to);
    // Debits and credits to the tax account of the entries `entries` (a join condition on `je`) picks.
    Rows taxMovements(const std::string& entries, const Date& from, const Date& to);
    // The natural balance of every account in each of the twelve months from `start`'s month.
    std::array<std::map<std::string, Money>, 12> monthlyActuals(const Date& start);

    LocalStore& _store;
};
