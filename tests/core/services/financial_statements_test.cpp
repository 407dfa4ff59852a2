/*
 * Posts one trading year of journal entries and checks the profit and loss, balance sheet, owner's
 * equity and account totals that the report service derives from them. The fixture constructor
 * writes the entries before each test, so the tests start from the same books and add a closing
 * entry, deletions or nothing on top. One test renders the three statements to text and compares
 * it with a stored file, while the others check figures directly. The last two tests use the bare
 * fixture, to see empty books and amounts stored with too many decimals.
 */
#include "core/services/report_service.h"

#include "core/services/books_fixture.h"

#include <gtest/gtest.h>

namespace {

// Appends to the caller's string, so the order of the calls is the order of the text. An empty
// list still prints its title.
void section(std::string& out, const char* title, const std::vector<ReportLine>& lines) {
    out += std::string(title) + "\n";
    for (const auto& line : lines)
        out += "  " + line.code + " " + line.name + " " + line.amount.toString() + "\n";
}

// The totals come from the report's own methods and not from adding up the printed lines, so the
// text comparison covers them too. For the fixture's year: 1500.00 - 600.00 = 900.00 gross, less
// 820.50 of expenses = 79.50 net.
std::string render(const ProfitLoss& p) {
    std::string out;
    section(out, "Income", p.income);
    out += "Total income " + p.totalIncome().toString() + "\n";
    section(out, "Cost of sales", p.costOfSales);
    out += "Total cost of sales " + p.totalCostOfSales().toString() + "\n";
    out += "Gross profit " + p.grossProfit().toString() + "\n";
    section(out, "Expenses", p.expenses);
    out += "Total expenses " + p.totalExpenses().toString() + "\n";
    return out + "Net profit " + p.netProfit().toString() + "\n";
}

// Current earnings are profit not yet closed to an equity account. They are no equity line, so
// they get a row of their own, but total equity includes them.
std::string render(const BalanceSheet& b) {
    std::string out;
    section(out, "Assets", b.assets);
    out += "Total assets " + b.totalAssets().toString() + "\n";
    section(out, "Liabilities", b.liabilities);
    out += "Total liabilities " + b.totalLiabilities().toString() + "\n";
    section(out, "Equity", b.equity);
    out += "Current earnings " + b.currentEarnings.toString() + "\n";
    out += "Total equity " + b.totalEquity().toString() + "\n";
    return out + "Balanced " + (b.balanced() ? "yes" : "no") + "\n";
}

// Closing is opening plus movements plus profit. From June to March of the fixture's year:
// 10400.00 - 200.00 - 320.50 = 9879.50.
std::string render(const EquityStatement& e) {
    std::string out;
    for (const auto& row : e.rows)
        out += "  " + row.code + " " + row.name + " opening " + row.opening.toString() + " movement " +
               row.movement.toString() + "\n";
    out += "Opening " + e.opening.toString() + "\nMovements " + e.movements().toString() + "\n";
    return out + "Profit " + e.profit.toString() + "\nClosing " + e.closing().toString() + "\n";
}

// One trading year from April: opening capital, a bill, an invoice with its cost of
// sales, services, expenses, drawings, an income that nets to zero, and a later sale.
class FinancialStatementsTest : public BooksFixture {
protected:
    // A positive amount is a debit and a negative one a credit, so the amounts of an entry must
    // add up to zero.
    FinancialStatementsTest() {
        post("2025-04-01", {{"1010", "10000.00"}, {"3000", "-10000.00"}}, "opening");
        post("2025-04-15", {{"1200", "2000.00"}, {"2100", "300.00"}, {"2000", "-2300.00"}}, "document");
        post("2025-05-10",
             {{"1100", "1150.00"},
              {"4000", "-1000.00"},
              {"2100", "-150.00"},
              {"5000", "600.00"},
              {"1200", "-600.00"}},
             "document");
        post("2025-06-01", {{"1010", "500.00"}, {"4100", "-500.00"}});
        post("2025-06-30", {{"6900", "120.50"}, {"1010", "-120.50"}});
        post("2025-07-31", {{"6000", "700.00"}, {"1010", "-700.00"}}, "payroll");
        post("2025-08-01", {{"3100", "200.00"}, {"1010", "-200.00"}});
        post("2025-09-01", {{"1010", "25.00"}, {"4900", "-25.00"}});
        post("2025-09-02", {{"4900", "25.00"}, {"1010", "-25.00"}});
        // Falls after the year end, so it must stay out of the year's statements and show up as
        // soon as a later end date is asked for.
        post("2026-04-05", {{"1010", "50.00"}, {"4000", "-50.00"}});
    }

    // The equity period starts two months after the other two, so its opening is not just the
    // 10000.00 of capital: it also holds the 400.00 earned before June (1000.00 - 600.00).
    std::string statements() {
        return "Profit and loss 2025-04-01 to 2026-03-31\n" +
               render(reports.profitAndLoss(d("2025-04-01"), d("2026-03-31"))) +
               "\nBalance sheet as at 2026-03-31\n" + render(reports.balanceSheet(d("2026-03-31"))) +
               "\nOwner's equity 2025-06-01 to 2026-03-31\n" +
               render(reports.equity(d("2025-06-01"), d("2026-03-31")));
    }

    // Brings the year's income and expense accounts back to zero and credits the difference to
    // 3900: 1500.00 - 600.00 - 700.00 - 120.50 = 79.50. Account 4900 needs no line because it
    // already nets to zero, and the drawings on 3100 stay where they are.
    void postClosingEntry() {
        post("2026-03-31",
             {{"4000", "1000.00"},
              {"4100", "500.00"},
              {"5000", "-600.00"},
              {"6000", "-700.00"},
              {"6900", "-120.50"},
              {"3900", "-79.50"}},
             "closing");
    }
};

// Titles, spacing and row order in the render functions are part of what is compared, so a change
// there needs the same change in the stored text.
TEST_F(FinancialStatementsTest, StatementsOfAYearMatchTheGoldenFile) {
    EXPECT_EQ(statements(), readTestData("reports/financial_statements.txt"));
}

TEST_F(FinancialStatementsTest, TotalsCountTheChosenDatesAndKeepAccountsThatNetToZero) {
    const auto year = reports.totals(d("2026-03-31"), {.from = d("2025-04-01")});
    std::vector<std::string> codes;
    for (const auto& row : year)
        codes.push_back(row.code);
    // Rows come in code order, and the checks by index below depend on it. 4900 is listed although
    // its balance is zero, because it has lines in the period.
    EXPECT_EQ(codes, (std::vector<std::string>{"1010", "1100", "1200", "2000", "2100", "3000", "3100", "4000",
                                               "4100", "4900", "5000", "6000", "6900"}));
    const AccountTotals& other = year[9];
    EXPECT_EQ(other.debit, m("25.00"));
    EXPECT_EQ(other.credit, m("25.00"));
    EXPECT_TRUE(other.natural().isZero());
    EXPECT_EQ(year[0].subtype, "bank");
    // An account without a subtype gives an empty optional, not an empty string.
    EXPECT_EQ(year[5].subtype, std::nullopt);

    // Both ends of the period count; the sale after year end only without the limit.
    const auto firstDay = reports.totals(d("2025-04-01"), {.from = d("2025-04-01")});
    ASSERT_EQ(firstDay.size(), 2u);
    // The bank account was debited and the capital account credited, yet both are positive:
    // natural() takes the sign from the normal side of the account.
    EXPECT_EQ(firstDay[0].natural(), m("10000.00"));
    EXPECT_EQ(firstDay[1].natural(), m("10000.00"));
    // Without a start date the totals run from the first entry: 1000.00 plus the later sale of
    // 50.00.
    const auto everything = reports.totals(d("2026-12-31"));
    EXPECT_EQ(everything[7].code, "4000");
    EXPECT_EQ(everything[7].credit, m("1050.00"));
}

TEST_F(FinancialStatementsTest, DeletedLinesDoNotCountButLinesOnRetiredAccountsDo) {
    const Row entry = post("2025-10-01", {{"6900", "40.00"}, {"1010", "-40.00"}});
    // Any non-null deleted_at marks a row as deleted. The account is retired, but its 40.00 still
    // counts: 820.50 + 40.00 = 860.50.
    temp.store().execute("UPDATE accounts SET is_active = 0, deleted_at = 'x' WHERE code = '6900'");
    EXPECT_EQ(reports.profitAndLoss(d("2025-04-01"), d("2026-03-31")).totalExpenses(), m("860.50"));
    temp.store().execute("UPDATE journal_lines SET deleted_at = 'x' WHERE entry_id = ?", {entry["id"]});
    EXPECT_EQ(reports.profitAndLoss(d("2025-04-01"), d("2026-03-31")).totalExpenses(), m("820.50"));
}

TEST_F(FinancialStatementsTest, ClosingEntryMovesProfitIntoRetainedEarningsOnly) {
    postClosingEntry();

    const ProfitLoss year = reports.profitAndLoss(d("2025-04-01"), d("2026-03-31"));
    EXPECT_EQ(year.netProfit(), m("79.50"));
    // 4000 and 4100. The profit and loss drops 4900, which nets to zero, where totals() keeps it.
    EXPECT_EQ(year.income.size(), 2u);

    const BalanceSheet sheet = reports.balanceSheet(d("2026-03-31"));
    EXPECT_TRUE(sheet.currentEarnings.isZero());
    ASSERT_EQ(sheet.equity.size(), 3u);
    EXPECT_EQ(sheet.equity[2].code, "3900");
    EXPECT_EQ(sheet.equity[2].amount, m("79.50"));
    EXPECT_EQ(sheet.totalEquity(), m("9879.50"));
    EXPECT_TRUE(sheet.balanced());

    // Closing entries are left out of the period but counted before it.
    const EquityStatement closed = reports.equity(d("2025-06-01"), d("2026-03-31"));
    EXPECT_EQ(closed.closing(), sheet.totalEquity());
    // If the closing entry counted inside the period, this profit would be wiped out: 500.00 -
    // 120.50 - 700.00 = -320.50.
    EXPECT_EQ(closed.profit, m("-320.50"));
    const EquityStatement next = reports.equity(d("2026-04-01"), d("2026-04-30"));
    ASSERT_EQ(next.rows.size(), 3u);
    // The closing entry now lies before the period, so last year's profit arrives as the opening
    // of 3900 and is not counted a second time as earnings.
    EXPECT_EQ(next.rows[2].opening, m("79.50"));
    EXPECT_EQ(next.opening, m("9879.50"));
    EXPECT_EQ(next.profit, m("50.00"));
    EXPECT_EQ(next.closing(), reports.balanceSheet(d("2026-04-30")).totalEquity());
}

TEST_F(FinancialStatementsTest, ReversedPeriodGivesNoProfitOrMovements) {
    const EquityStatement statement = reports.equity(d("2026-03-31"), d("2025-06-01"));
    EXPECT_TRUE(statement.profit.isZero());
    EXPECT_TRUE(statement.movements().isZero());
    // The opening still takes what was posted before the start date, whatever the end date is:
    // 10000.00 - 200.00 + 79.50.
    EXPECT_EQ(statement.opening, m("9879.50"));
    EXPECT_TRUE(reports.totals(d("2025-06-01"), {.from = d("2026-03-31")}).empty());
}

using StatementEdgeTest = BooksFixture;

TEST_F(StatementEdgeTest, EmptyJournalGivesEmptyStatements) {
    EXPECT_TRUE(reports.totals(d("2030-01-01")).empty());
    const BalanceSheet sheet = reports.balanceSheet(d("2030-01-01"));
    EXPECT_TRUE(sheet.assets.empty() && sheet.liabilities.empty() && sheet.equity.empty());
    EXPECT_TRUE(sheet.balanced());
    EXPECT_TRUE(reports.profitAndLoss(d("2029-01-01"), d("2030-01-01")).netProfit().isZero());
    EXPECT_TRUE(reports.equity(d("2029-01-01"), d("2030-01-01")).closing().isZero());
}

TEST_F(StatementEdgeTest, StoredAmountsAreRoundedPerLineBeforeSumming) {
    post("2025-05-01", {{"6900", "1.00"}, {"1010", "-1.00"}});
    post("2025-05-02", {{"6900", "1.00"}, {"1010", "-1.00"}});
    // Written straight to the table, past the posting code, to get a third decimal. The condition
    // leaves the zero side of each line alone.
    temp.store().execute("UPDATE journal_lines SET debit = '0.125' WHERE debit <> '0.00'");
    temp.store().execute("UPDATE journal_lines SET credit = '0.125' WHERE credit <> '0.00'");
    const auto rows = reports.totals(d("2025-05-31"));
    ASSERT_EQ(rows.size(), 2u);
    // Each 0.125 becomes 0.13 before adding, which gives 0.26. Adding first would give 0.25.
    EXPECT_EQ(rows[1].debit, m("0.26"));
    EXPECT_EQ(rows[0].credit, m("0.26"));
}

} // namespace
