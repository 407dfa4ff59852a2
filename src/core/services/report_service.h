#pragma once

#include "core/database/local_store.h"
#include "core/services/account_totals.h"
#include "core/services/balance_sheet.h"
#include "core/services/equity_statement.h"
#include "core/services/profit_loss.h"
#include "core/utils/dates.h"

#include <optional>
#include <string>
#include <vector>

struct TotalsOptions {
    // First date counted; none counts from the first entry.
    std::optional<Date> from;
    // Year-end closing entries are left out of period totals unless asked for.
    bool includeClosing = false;
};

// Computes every report from the journal on each call; writes nothing.
class ReportService {
public:
    explicit ReportService(LocalStore& store) : _store(store) {}

    // One row per account with at least one counted line up to and including `asAt`, by code.
    std::vector<AccountTotals> totals(const Date& asAt, const TotalsOptions& options = {});
    ProfitLoss profitAndLoss(const Date& from, const Date& to);
    BalanceSheet balanceSheet(const Date& asAt);
    EquityStatement equity(const Date& from, const Date& to);

private:
    // The stored decimal amount in `column` as whole hundredths, for summing in SQL.
    static std::string _c(const std::string& column);
    static ProfitLoss profitLossOf(const std::vector<AccountTotals>& rows);

    LocalStore& _store;
};
