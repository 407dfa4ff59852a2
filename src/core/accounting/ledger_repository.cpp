#include "core/accounting/ledger_repository.h"

#include "core/accounting/journal_service.h"
#include "core/accounting/sql_amount.h"

TrialBalance::TrialBalance(std::vector<TrialBalanceLine> balanceLines) : lines(std::move(balanceLines)) {
    for (const auto& line : lines) {
        totalDebit += line.debit;
        totalCredit += line.credit;
    }
}

Money LedgerRepository::accountBalance(const std::string& accountId, const Date& asAt) {
    const Rows rows =
        _store.query("SELECT SUM(" + sql_amount::hundredths("jl.debit") + ") - SUM(" +
                         sql_amount::hundredths("jl.credit") +
                         ") AS bal FROM journal_lines jl JOIN journal_entries je ON je.id = jl.entry_id "
                         "WHERE jl.deleted_at IS NULL AND je.deleted_at IS NULL AND jl.account_id = ? "
                         "AND je.entry_date <= ?",
                     {accountId, JournalService::dateOnly(asAt)});
    return rows.empty() ? Money() : sql_amount::summed(rows.front()["bal"]);
}

TrialBalance LedgerRepository::trialBalance(const Date& asAt) {
    const Rows rows = _store.query(
        "SELECT a.id AS account_id, a.code, a.name, a.type, SUM(" + sql_amount::hundredths("jl.debit") +
            ") AS d, SUM(" + sql_amount::hundredths("jl.credit") +
            ") AS c FROM journal_lines jl JOIN journal_entries je ON je.id = jl.entry_id "
            "JOIN accounts a ON a.id = jl.account_id "
            "WHERE jl.deleted_at IS NULL AND je.deleted_at IS NULL AND je.entry_date <= ? "
            "GROUP BY a.id, a.code, a.name, a.type ORDER BY a.code",
        {JournalService::dateOnly(asAt)});
    std::vector<TrialBalanceLine> lines;
    for (const auto& row : rows) {
        const Money net = sql_amount::summed(row["d"]) - sql_amount::summed(row["c"]);
        lines.push_back({row["account_id"].get<std::string>(), row["code"].get<std::string>(),
                         row["name"].get<std::string>(), row["type"].get<std::string>(),
                         net > Money() ? net : Money(), net < Money() ? -net : Money()});
    }
    return TrialBalance(std::move(lines));
}
