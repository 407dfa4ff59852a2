#include "core/services/report_service.h"

#include "core/accounting/journal_service.h"
#include "core/accounting/sql_amount.h"

#include <algorithm>
#include <map>

namespace {

std::optional<std::string> optionalText(const Row& row, const char* key) {
    const auto& value = row[key];
    return value.is_string() ? std::optional(value.get<std::string>()) : std::nullopt;
}

// The row as a statement line, or none when its balance is zero.
void addLine(std::vector<ReportLine>& lines, const AccountTotals& row) {
    if (const Money amount = row.natural(); !amount.isZero())
        lines.push_back({row.code, row.name, amount});
}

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
    std::string sql = "SELECT a.id, a.code, a.name, a.type, a.subtype, SUM(" + _c("jl.debit") +
                      ") AS d, SUM(" + _c("jl.credit") +
                      ") AS c FROM journal_lines jl JOIN journal_entries je ON je.id = jl.entry_id "
                      "JOIN accounts a ON a.id = jl.account_id "
                      "WHERE jl.deleted_at IS NULL AND je.deleted_at IS NULL AND je.entry_date <= ? ";
    SqlArgs args{JournalService::dateOnly(asAt)};
    if (options.from) {
        sql += "AND je.entry_date >= ? ";
        args.push_back(JournalService::dateOnly(*options.from));
    }
    if (!options.includeClosing)
        sql += "AND (je.source_type IS NULL OR je.source_type <> 'closing') ";
    sql += "GROUP BY a.id, a.code, a.name, a.type, a.subtype ORDER BY a.code";

    std::vector<AccountTotals> result;
    for (const auto& row : _store.query(sql, args))
        result.push_back({row["id"].get<std::string>(), row["code"].get<std::string>(),
                          row["name"].get<std::string>(), row["type"].get<std::string>(),
                          optionalText(row, "subtype"), sql_amount::summed(row["d"]),
                          sql_amount::summed(row["c"])});
    return result;
}

ProfitLoss ReportService::profitAndLoss(const Date& from, const Date& to) {
    return profitLossOf(totals(to, {.from = from}));
}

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
    const auto before = totals(dates::addDays(from, -1), {.includeClosing = true});
    const auto period = totals(to, {.from = from});

    std::map<std::string, EquityRow> byId;
    for (const auto& row : before)
        if (row.type == "equity")
            byId[row.id] = {row.code, row.name, row.natural(), Money()};
    for (const auto& row : period)
        if (row.type == "equity")
            byId.try_emplace(row.id, EquityRow{row.code, row.name, Money(), Money()}).first->second.movement =
                row.natural();

    EquityStatement statement;
    for (auto& [id, row] : byId)
        statement.rows.push_back(std::move(row));
    std::sort(statement.rows.begin(), statement.rows.end(),
              [](const EquityRow& a, const EquityRow& b) { return a.code < b.code; });
    statement.opening = earningsOf(before);
    for (const auto& row : statement.rows)
        statement.opening += row.opening;
    // The period totals are exactly those of the profit and loss over the same dates.
    statement.profit = profitLossOf(period).netProfit();
    return statement;
}
