/*
 * Builds each kind of report in the same way: title, subtitle, headers and column weights first,
 * then the body rows in reading order, then a note where the report has one. Money goes through
 * amount() and account names through accountLabel(), so these two set how such cells read. The
 * order of the cells must follow the order of the headers, since nothing else ties a figure to its
 * column. Most sums come from the services' own types; the aging and stock totals are added up
 * here.
 */
#include "features/reports/domain/report_rows.h"

#include "shared/widgets/display_text.h"

#include <array>

namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

QString ReportRows::periodSubtitle(QDate from, QDate to) {
    return fmtDate(isoDate(from)) + " to " + fmtDate(isoDate(to));
}

QString ReportRows::asAtSubtitle(QDate to) {
    return "As at " + fmtDate(isoDate(to));
}

QString ReportRows::amount(Money value) const {
    return q(_format.format(value, false));
}

QString ReportRows::accountLabel(const std::string& code, const std::string& name) {
    return q(code + "  " + name);
}

// The total is summed from the same lines that are listed, so the two agree. With no lines the
// heading and the total row are still written.
void ReportRows::block(std::vector<RRow>& rows, const QString& name, const std::vector<ReportLine>& lines,
                       const QString& totalLabel) const {
    rows.push_back(RRow::headingRow(name));
    for (const auto& line : lines)
        rows.push_back(RRow::plain({accountLabel(line.code, line.name), amount(line.amount)}));
    rows.push_back(RRow::totalRow({totalLabel, amount(ReportLine::total(lines))}));
}

ReportData ReportRows::trial(const TrialBalance& balance, QDate to) const {
    // ReportData::looksEmpty() compares this exact title to let a lone total row through, so both
    // strings must change together.
    ReportData data{"Trial balance", asAtSubtitle(to), {"Account", "Debit", "Credit"}, {}, {6, 2, 2}, {}};
    for (const auto& line : balance.lines) {
        // Accounts with nothing on either side are left out. The totals below come from the
        // balance itself, not from the rows kept.
        if (line.debit.isZero() && line.credit.isZero())
            continue;
        data.rows.push_back(RRow::plain({accountLabel(line.code, line.name),
                                         line.debit.isZero() ? QString() : amount(line.debit),
                                         line.credit.isZero() ? QString() : amount(line.credit)}));
    }
    data.rows.push_back(RRow::totalRow({"Total", amount(balance.totalDebit), amount(balance.totalCredit)}));
    data.note = balance.balanced() ? "Debits equal credits. Your books are in balance."
                                   : "Debits and credits do NOT match. Please contact support.";
    return data;
}

ReportData ReportRows::pl(const ProfitLoss& report, QDate from, QDate to) const {
    ReportData data{"Profit and loss", periodSubtitle(from, to), {"", "Amount"}, {}, {7, 2}, {}};
    block(data.rows, "Income", report.income, "Total income");
    // A business without cost of sales gets neither the heading nor a total for it, while the
    // income and expenses blocks appear even when they have no lines.
    if (!report.costOfSales.empty())
        block(data.rows, "Cost of sales", report.costOfSales, "Total cost of sales");
    data.rows.push_back(RRow::totalRow({"Gross profit", amount(report.grossProfit())}));
    block(data.rows, "Expenses", report.expenses, "Total expenses");
    const Money net = report.netProfit();
    // The label follows the sign and the amount keeps it: a net of -200 reads NET LOSS beside the
    // negative figure. Zero counts as a profit.
    data.rows.push_back(RRow::totalRow({net.isNegative() ? "NET LOSS" : "NET PROFIT", amount(net)}));
    return data;
}

ReportData ReportRows::bs(const BalanceSheet& sheet, QDate to) const {
    ReportData data{"Balance sheet", asAtSubtitle(to), {"", "Amount"}, {}, {7, 2}, {}};
    block(data.rows, "Assets", sheet.assets, "Total assets");
    block(data.rows, "Liabilities", sheet.liabilities, "Total liabilities");
    // This section is not made with block(), because the earnings row has to stand between the
    // account lines and the total.
    data.rows.push_back(RRow::headingRow("Owner's equity"));
    for (const auto& line : sheet.equity)
        data.rows.push_back(RRow::plain({accountLabel(line.code, line.name), amount(line.amount)}));
    // Earnings not yet held in an equity account get a row of their own, so that the lines listed
    // add up to the total below. At zero the row is left out.
    if (!sheet.currentEarnings.isZero())
        data.rows.push_back(RRow::plain({"Profit for the year so far", amount(sheet.currentEarnings)}));
    data.rows.push_back(RRow::totalRow({"Total equity", amount(sheet.totalEquity())}));
    data.rows.push_back(
        RRow::totalRow({"Liabilities + equity", amount(sheet.totalLiabilities() + sheet.totalEquity())}));
    // The note appears only when the two sides differ; a balanced sheet has none, unlike the trial
    // balance, which reports both outcomes.
    if (!sheet.balanced())
        data.note = "The balance sheet does not balance. Please contact support.";
    return data;
}

ReportData ReportRows::equity(const EquityStatement& statement, QDate from, QDate to) const {
    ReportData data{"Statement of owner's equity",
                    periodSubtitle(from, to),
                    {"", "Opening", "Movement", "Closing"},
                    {},
                    {5, 2, 2, 2},
                    {}};
    // Closing is worked out here for each account: an opening of 1000 and a movement of -300 give
    // 700.
    for (const auto& row : statement.rows)
        data.rows.push_back(RRow::plain({accountLabel(row.code, row.name), amount(row.opening),
                                         amount(row.movement), amount(row.opening + row.movement)}));
    const QString profit = amount(statement.profit);
    // Profit has no opening figure, so its movement and its closing are the same amount.
    data.rows.push_back(RRow::plain({"Profit for the period", "", profit, profit}));
    data.rows.push_back(RRow::totalRow({"Total equity", amount(statement.opening),
                                        amount(statement.movements() + statement.profit),
                                        amount(statement.closing())}));
    return data;
}

ReportData ReportRows::tax(const TaxReport& report, const QString& taxLabel, QDate from, QDate to) const {
    const QString& l = taxLabel;
    ReportData data{l + " report", periodSubtitle(from, to), {"", "Amount"}, {}, {7, 2}, {}};
    data.rows = {RRow::plain({"Sales (excluding " + l + ")", amount(report.sales)}),
                 RRow::plain({"Purchases (excluding " + l + ")", amount(report.purchases)}),
                 RRow::plain({l + " charged on sales", amount(report.outputTax)}),
                 RRow::plain({l + " paid on purchases", amount(report.inputTax)})};
    // The label tells the direction, so the figure loses its sign: a net of -50 reads "to claim
    // back" with 50. A net of zero reads "to pay over".
    const Money net = report.netPayable();
    data.rows.push_back(
        RRow::totalRow({l + (net.isNegative() ? " to claim back" : " to pay over"), amount(net.abs())}));
    data.note = "Based on finalised invoices, credit notes and bills dated in this period.";
    return data;
}

// The customers flag changes only the title and the first header; the figures are laid out alike
// for both sides.
ReportData ReportRows::aging(const std::vector<AgingRow>& rows, bool customers, QDate to) const {
    ReportData data{customers ? "Customers who owe you" : "Suppliers you owe",
                    asAtSubtitle(to),
                    {customers ? "Customer" : "Supplier", "Not yet due", "1-30 days", "31-60 days", "61-90 days",
                     "Over 90 days", "Total"},
                    {},
                    {4, 2, 2, 2, 2, 2, 2},
                    {}};
    // One running sum for each of the five bucket columns between the name and the total. A
    // further bucket would need this size, the headers and the weights changed together.
    std::array<Money, 5> sums{};
    for (const auto& row : rows) {
        std::vector<QString> cells{q(row.contactName)};
        for (std::size_t bucket = 0; bucket < sums.size(); ++bucket) {
            cells.push_back(amount(row.buckets[bucket]));
            sums[bucket] += row.buckets[bucket];
        }
        cells.push_back(amount(row.total()));
        data.rows.push_back(RRow::plain(std::move(cells)));
    }
    std::vector<QString> total{"Total"};
    for (const Money& sum : sums)
        total.push_back(amount(sum));
    // The corner figure adds up the column sums: 100, 50, 0, 0 and 25 give 175.
    total.push_back(amount(Money::sum(sums)));
    data.rows.push_back(RRow::totalRow(std::move(total)));
    return data;
}

ReportData ReportRows::stock(const std::vector<StockLevel>& levels) const {
    ReportData data{"Stock valuation",
                    "Current stock at average cost",
                    {"Product", "On hand", "Average cost", "Value"},
                    {},
                    {5, 2, 2, 2},
                    {}};
    Money totalValue;
    for (const auto& level : levels) {
        // The value is worked out here from cost and quantity, so 12 units at 2.50 add 30.00 to
        // the total.
        const Money value = level.costPrice.timesQty(level.onHand);
        totalValue += value;
        // The item is JSON whose unit may be absent or null, and get<std::string>() throws on
        // anything but a string. Such an item gets an empty unit.
        const auto unit = level.item.contains("unit") && level.item["unit"].is_string()
                              ? level.item["unit"].get<std::string>()
                              : std::string();
        // Trimming removes the space left over when there is no unit: "12 kg" with one, "12"
        // without.
        const QString onHand = (q(level.onHand.toString()) + " " + q(unit)).trimmed();
        data.rows.push_back(RRow::plain({q(level.item.value("name", std::string())), onHand,
                                         amount(level.costPrice), amount(value)}));
    }
    data.rows.push_back(RRow::totalRow({"Total stock value", "", "", amount(totalValue)}));
    return data;
}

ReportData ReportRows::budget(const std::optional<std::vector<BudgetRow>>& rows) const {
    ReportData data{"Budget vs actual",
                    "Whole financial year",
                    {"Account", "Budget", "Actual", "Difference"},
                    {},
                    {5, 2, 2, 2},
                    {}};
    // The report keeps its headers here, and with no rows at all the page shows its message for an
    // empty report.
    if (!rows)
        return data;
    for (const auto& row : *rows)
        data.rows.push_back(RRow::plain({accountLabel(row.code, row.name), amount(row.budgetTotal()),
                                         amount(row.actualTotal()),
                                         amount(row.actualTotal() - row.budgetTotal())}));
    return data;
}
