/*
 * Computes account balances and the trial balance by summing kept totals in SQL as whole
 * hundredths. The trial balance builds on the per-account sums, whose period is put together by
 * PeriodTotals, while a single account's balance queries the day totals directly.
 */
#include "core/accounting/ledger_repository.h"

#include "core/accounting/journal_service.h"
#include "core/accounting/period_totals.h"
#include "core/accounting/sql_amount.h"

TrialBalance::TrialBalance(std::vector<TrialBalanceLine> balanceLines) : lines(std::move(balanceLines)) {
    // Reads the member, since the parameter has been moved from by now.
    for (const auto& line : lines) {
        totalDebit += line.debit;
        totalCredit += line.credit;
    }
}

Money LedgerRepository::accountBalance(const std::string& accountId, const Date& asAt) {
    const Rows rows = _store.query("SELECT SUM(debit) - SUM(credit) AS bal FROM ledger_totals "
                                   "WHERE account_id = ? AND entry_date <= ?",
                                   {accountId, JournalService::dateOnly(asAt)});
    // A SUM over no rows still returns one row holding null, which summed turns into zero.
    return rows.empty() ? Money() : sql_amount::summed(rows.front()["bal"]);
}

Rows LedgerRepository::accountSums(const Date& asAt, const SumsOptions& options) {
    const PeriodTotals period(asAt, options);
    return _store.query(
        "SELECT a.id, a.code, a.name, a.type, a.subtype, s.d, s.c FROM "
        "(SELECT account_id, SUM(debit) AS d, SUM(credit) AS c FROM (" +
            period.sql() +
            ") GROUP BY account_id) s JOIN accounts a ON a.id = s.account_id ORDER BY a.code, a.id",
        period.args());
}

TrialBalance LedgerRepository::trialBalance(const Date& asAt) {
    std::vector<TrialBalanceLine> lines;
    for (const auto& row : accountSums(asAt)) {
        // The net lands on one side: debits of 500.00 and credits of 620.00 give a credit of
        // 120.00. An account that nets to zero stays listed with zero on both sides.
        const Money net = sql_amount::summed(row["d"]) - sql_amount::summed(row["c"]);
        lines.push_back({row["id"].get<std::string>(), row["code"].get<std::string>(),
                         row["name"].get<std::string>(), row["type"].get<std::string>(),
                         net > Money() ? net : Money(), net < Money() ? -net : Money()});
    }
    return TrialBalance(std::move(lines));
}
