/*
 * Builds the financial reports by reading the store and folding the rows in memory. totals feeds
 * the profit and loss, the balance sheet, the equity statement and the monthly actuals, each
 * choosing its own dates and whether closing entries count. The tax report runs its own SQL over
 * documents and journal lines, while aging and the account ledger are handed to AgingAsAt and
 * LedgerQuery. No result is kept between calls, so the reports can be asked for in any order.
 */
#include "core/services/report_service.h"

#include "core/accounting/journal_service.h"
#include "core/accounting/ledger_repository.h"
#include "core/accounting/sql_amount.h"
#include "core/services/aging_as_at.h"
#include "core/services/ledger_query.h"
#include "core/utils/json_fields.h"

#include <algorithm>
#include <cctype>
#include <chrono>

namespace {

// The row as a statement line, or none when its balance is zero.
void addLine(std::vector<ReportLine>& lines, const AccountTotals& row) {
    if (const Money amount = row.natural(); !amount.isZero())
        lines.push_back({row.code, row.name, amount});
}

// Credit less debit makes income positive and expenses negative: 500 credited to income and 300
// debited to expenses give 200.
Money earningsOf(const std::vector<AccountTotals>& rows) {
    Money earnings;
    for (const auto& row : rows)
        if (row.isIncomeOrExpense())
            earnings += row.credit - row.debit;
    return earnings;
}

} // namespace

std::string ReportService::_c(const std::string& column) {
    return sql_amount::hundredths(column);
}

std::vector<AccountTotals> ReportService::totals(const Date& asAt, const TotalsOptions& options) {
    std::vector<AccountTotals> result;
    const Rows rows =
        LedgerRepository(_store).accountSums(asAt, {.from = options.from, .includeClosing = options.includeClosing});
    for (const auto& row : rows)
        result.push_back({row["id"].get<std::string>(), row["code"].get<std::string>(),
                          row["name"].get<std::string>(), row["type"].get<std::string>(),
                          JsonFields::text(row, "subtype"), sql_amount::summed(row["d"]),
                          sql_amount::summed(row["c"])});
    return result;
}

// Closing entries stay out by default. One dated inside the period would empty the income and
// expense accounts into equity and wipe out the profit shown.
ProfitLoss ReportService::profitAndLoss(const Date& from, const Date& to) {
    return profitLossOf(totals(to, {.from = from}));
}

// Works on rows already read, so equity can reuse its period totals without a second query.
// Accounts that are neither income nor expense are passed over.
ProfitLoss ReportService::profitLossOf(const std::vector<AccountTotals>& rows) {
    ProfitLoss report;
    for (const auto& row : rows) {
        if (row.type == "income")
            addLine(report.income, row);
        else if (row.type == "expense")
            addLine(row.subtype == "cogs" ? report.costOfSales : report.expenses, row);
    }
    return report;
}

// Counts from the first entry and includes closing entries. The profit of closed years thus shows
// in the equity accounts, and currentEarnings holds only what has not been closed yet; without
// them that profit would show as current earnings.
BalanceSheet ReportService::balanceSheet(const Date& asAt) {
    const auto rows = totals(asAt, {.includeClosing = true});
    BalanceSheet sheet;
    sheet.currentEarnings = earningsOf(rows);
    for (const auto& row : rows) {
        if (row.type == "asset")
            addLine(sheet.assets, row);
        else if (row.type == "liability")
            addLine(sheet.liabilities, row);
        else if (row.type == "equity")
            addLine(sheet.equity, row);
    }
    return sheet;
}

EquityStatement ReportService::equity(const Date& from, const Date& to) {
    // The opening side runs up to the day before `from`, closing entries included, so no entry
    // falls into both sets. The period side leaves them out, since its profit is reported
    // separately.
    const auto before = totals(dates::addDays(from, -1), {.includeClosing = true});
    const auto period = totals(to, {.from = from});

    // Keyed by account id to join the two sets, so an account found in just one of them still gets
    // a row.
    std::map<std::string, EquityRow> byId;
    for (const auto& row : before)
        if (row.type == "equity")
            byId[row.id] = {row.code, row.name, row.natural(), Money()};
    // try_emplace leaves an existing row and its opening balance alone, and either way the
    // movement is then set. An account first used in the period starts with an opening of zero.
    for (const auto& row : period)
        if (row.type == "equity")
            byId.try_emplace(row.id, EquityRow{row.code, row.name, Money(), Money()}).first->second.movement =
                row.natural();

    EquityStatement statement;
    for (auto& [id, row] : byId)
        statement.rows.push_back(std::move(row));
    // The map gave the rows in order of id, so they are put in order of code here.
    std::sort(statement.rows.begin(), statement.rows.end(),
              [](const EquityRow& a, const EquityRow& b) { return a.code < b.code; });
    // Earnings not yet closed belong to opening equity too: 300 of them and equity accounts of
    // 1000 open at 1300.
    statement.opening = earningsOf(before);
    for (const auto& row : statement.rows)
        statement.opening += row.opening;
    // The period totals are exactly those of the profit and loss over the same dates.
    statement.profit = profitLossOf(period).netProfit();
    return statement;
}

std::vector<AgingRow> ReportService::aging(const Date& asAt, bool receivables) {
    return AgingAsAt(_store).rows(asAt, receivables);
}

// A voided document that was posted counts in the period of its issue date, as it was
// filed, and against the period of its reversal's date.
Money ReportService::documentSubtotals(const std::string& types, const Date& from, const Date& to) {
    // `types` goes into the SQL text as it is, so it must be a list of quoted literals such as
    // those taxReport passes. A voided document without a live reversal entry is not counted.
    const Rows issued = _store.query(
        "SELECT SUM(" + _c("subtotal") + ") AS s FROM documents WHERE deleted_at IS NULL AND doc_type IN (" +
            types +
            ") AND (status IN ('sent','partial','paid') OR (status = 'void' AND journal_entry_id IN "
            "(SELECT r.reverses_id FROM journal_entries r WHERE r.deleted_at IS NULL "
            "AND r.source_type = 'reversal'))) "
            "AND issue_date >= ? AND issue_date <= ?",
        {JournalService::dateOnly(from), JournalService::dateOnly(to)});
    // An invoice of 100 issued in March and reversed in April gives 100 for March and -100 for
    // April, and nothing for a range that covers both.
    const Rows voided = _store.query(
        "SELECT SUM(" + _c("d.subtotal") +
            ") AS s FROM documents d JOIN journal_entries r ON r.reverses_id = d.journal_entry_id "
            "WHERE d.deleted_at IS NULL AND d.doc_type IN (" +
            types +
            ") AND d.status = 'void' AND r.deleted_at IS NULL AND r.source_type = 'reversal' "
            "AND r.entry_date >= ? AND r.entry_date <= ?",
        {JournalService::dateOnly(from), JournalService::dateOnly(to)});
    // SUM without GROUP BY returns one row even when no document matches, so front() has a row to
    // read.
    return sql_amount::summed(issued.front()["s"]) - sql_amount::summed(voided.front()["s"]);
}

// `entries` is placed right after the ON condition of `je`, so it has to begin with AND and may go
// on with further joins. The result is a single row of sums in hundredths.
Rows ReportService::taxMovements(const std::string& entries, const Date& from, const Date& to) {
    return _store.query("SELECT SUM(" + _c("jl.debit") + ") AS d, SUM(" + _c("jl.credit") +
                            ") AS c FROM journal_lines jl JOIN journal_entries je ON je.id = jl.entry_id " +
                            entries +
                            " JOIN accounts a ON a.id = jl.account_id "
                            "WHERE jl.deleted_at IS NULL AND je.deleted_at IS NULL AND a.code = ? "
                            "AND je.entry_date >= ? AND je.entry_date <= ?",
                        {"2100", JournalService::dateOnly(from), JournalService::dateOnly(to)});
}

TaxReport ReportService::taxReport(const Date& from, const Date& to) {
    TaxReport report;
    // Invoices of 1000, debit notes of 50 and credit notes of 100 give sales of 950.
    report.sales =
        documentSubtotals("'invoice','debit_note'", from, to) - documentSubtotals("'credit_note'", from, to);
    report.purchases = documentSubtotals("'bill'", from, to);

    // A document's entry counts in its own period even once reversed; the reversal mirrors
    // its lines, so its debits take back output tax and its credits input tax.
    const Rows posted = taxMovements("AND je.source_type = 'document'", from, to);
    // The join to the reversed entry `o` keeps out reversals of entries that did not come from a
    // document.
    const Rows reversed = taxMovements(
        "AND je.source_type = 'reversal' JOIN journal_entries o ON o.id = je.reverses_id "
        "AND o.deleted_at IS NULL AND o.source_type = 'document'",
        from, to);
    // An invoice crediting 15 and a bill debiting 6 give output tax of 15 and input tax of 6.
    // Reversing the invoice debits 15, which brings output tax to 0 and leaves input tax at 6.
    report.outputTax = sql_amount::summed(posted.front()["c"]) - sql_amount::summed(reversed.front()["d"]);
    report.inputTax = sql_amount::summed(posted.front()["d"]) - sql_amount::summed(reversed.front()["c"]);
    return report;
}

LedgerReport ReportService::ledger(const std::string& accountId, const Date& from, const Date& to,
                                   const std::optional<std::string>& contactId) {
    const LedgerQuery query(_store, accountId, from, to, contactId);
    LedgerReport report;
    report.openingBalance = query.summary().openingBalance;
    report.lines = query.lines(nullptr, -1, report.openingBalance);
    return report;
}

std::array<std::map<std::string, Money>, 12> ReportService::monthlyActuals(const Date& start) {
    std::array<std::map<std::string, Money>, 12> actuals;
    // The day of `start` is dropped, so each slot covers a whole calendar month. Adding months
    // carries into the next year: from July, slot 0 is July and slot 6 the January after.
    const std::chrono::year_month first = start.year() / start.month();
    for (int i = 0; i < 12; ++i) {
        const auto month = first + std::chrono::months{i};
        // An account without counted lines in a month has no key in that month's map, so readers
        // must look it up with find.
        for (const auto& row : totals(Date{month / std::chrono::last}, {.from = Date{month / 1}}))
            actuals[static_cast<std::size_t>(i)][row.id] = row.natural();
    }
    return actuals;
}

std::vector<BudgetRow> ReportService::budgetVsActual(const std::string& budgetId) {
    const auto budget = _store.find("budgets", budgetId);
    if (!budget)
        return {};
    const auto year = _store.find("fiscal_years", (*budget)["fiscal_year_id"].get<std::string>());
    if (!year)
        return {};
    const BudgetGrid grid = budget_grid::load(_store, budgetId);
    if (grid.empty())
        return {};
    // Left until the budget, year and grid are known to exist, because it sums the ledger twelve
    // times.
    const auto actuals = monthlyActuals(dates::parseStored((*year)["start_date"].get<std::string>()));

    std::vector<BudgetRow> rows;
    for (const auto& [accountId, amounts] : grid) {
        const auto account = _store.find("accounts", accountId);
        if (!account)
            continue;
        BudgetRow row{(*account)["code"].get<std::string>(), (*account)["name"].get<std::string>(),
                      (*account)["type"].get<std::string>(), amounts};
        // A month without a movement on the account leaves row.actual as it was constructed.
        for (std::size_t i = 0; i < actuals.size(); ++i)
            if (const auto found = actuals[i].find(accountId); found != actuals[i].end())
                row.actual[i] = found->second;
        rows.push_back(std::move(row));
    }
    std::sort(rows.begin(), rows.end(),
              [](const BudgetRow& a, const BudgetRow& b) { return a.code < b.code; });
    return rows;
}
