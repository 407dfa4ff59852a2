/*
 * Checks how accounting results become report rows. ReportRows turns each result into a ReportData
 * holding a title, subtitle, headers, rows and an optional note, and ReportData then gives its own
 * plain rows, column layout and CSV text. The fixture tests build small inputs by hand, call one
 * builder and compare the flattened rows with literal text, so they need no database and no
 * window. A fixed currency format and fixed dates keep the expected strings exact. The last test
 * skips ReportRows and builds a ReportData directly.
 */
#include "features/reports/domain/report_rows.h"

#include <gtest/gtest.h>

namespace {

// Amounts are given as text, so 1250.50 reaches Money without passing through a floating-point
// literal.
Money m(const char* text) {
    return Money::parse(text);
}

// A row as "cell|cell|..." with "*" before a total row and "#" before a heading, so a
// whole report reads as one list.
std::vector<std::string> shown(const ReportData& data) {
    std::vector<std::string> lines;
    for (const RRow& row : data.rows) {
        // The total mark wins if a row carries both flags; a plain row gets no mark.
        std::string line = row.total ? "*" : row.heading ? "#" : "";
        // The bar goes before each cell but the first, so an empty last cell still shows as a
        // trailing bar, as in "1010  Bank|1,250.50|".
        for (std::size_t i = 0; i < row.cells.size(); ++i)
            line += (i ? "|" : "") + row.cells[i].toStdString();
        lines.push_back(line);
    }
    return lines;
}

using Lines = std::vector<std::string>;

// gtest builds a new fixture for each test. Members are initialised in the order they are
// declared, so format has to stay above rows, which is built from it.
class ReportRowsTest : public ::testing::Test {
protected:
    CurrencyFormat format{AppCurrency::szl, 2};
    ReportRows rows{format};
    QDate from{2026, 4, 1};
    QDate to{2026, 12, 16};
};

// With no lines both totals are 0.00, which counts as balanced. The report is not taken as empty
// either, unlike a stock valuation that holds just its total.
TEST_F(ReportRowsTest, TrialBalanceWithoutPostingsIsItsZeroTotalAndBalanced) {
    const ReportData data = rows.trial(TrialBalance(std::vector<TrialBalanceLine>{}), to);
    EXPECT_EQ(data.title, "Trial balance");
    EXPECT_EQ(data.subtitle, "As at 16 Dec 2026");
    EXPECT_EQ(shown(data), (Lines{"*Total|0.00|0.00"}));
    EXPECT_EQ(data.note, "Debits equal credits. Your books are in balance.");
    EXPECT_FALSE(data.looksEmpty());
}

TEST_F(ReportRowsTest, TrialBalanceShowsOneSidePerLineAndLeavesOutZeroAccounts) {
    // Debits exceed credits by 50.50, which brings the mismatch note. Account b is zero on both
    // sides and must get no row.
    const TrialBalance balance({{"a", "1010", "Bank", "asset", m("1250.50"), m("0")},
                                {"b", "1100", "Accounts Receivable", "asset", m("0"), m("0")},
                                {"c", "4000", "Sales", "income", m("0"), m("1200.00")}});
    const ReportData data = rows.trial(balance, to);
    // On an account's row the side without an amount is a blank cell, not 0.00.
    EXPECT_EQ(shown(data), (Lines{"1010  Bank|1,250.50|", "4000  Sales||1,200.00", "*Total|1,250.50|1,200.00"}));
    EXPECT_EQ(data.note, "Debits and credits do NOT match. Please contact support.");
}

TEST_F(ReportRowsTest, ProfitAndLossWithoutCostOfSalesStillShowsGrossProfit) {
    // The empty second list is the cost of sales. It gets neither heading nor total, yet gross
    // profit is still worked out as 900 - 0 = 900, and net profit as 900 - 100 = 800.
    const ProfitLoss report{{{"4000", "Sales", m("900")}}, {}, {{"6900", "General Expenses", m("100")}}};
    const ReportData data = rows.pl(report, from, to);
    EXPECT_EQ(data.subtitle, "1 Apr 2026 to 16 Dec 2026");
    EXPECT_EQ(shown(data), (Lines{"#Income", "4000  Sales|900.00", "*Total income|900.00", "*Gross profit|900.00",
                                  "#Expenses", "6900  General Expenses|100.00", "*Total expenses|100.00",
                                  "*NET PROFIT|800.00"}));
    EXPECT_FALSE(data.note);
}

TEST_F(ReportRowsTest, ALossReadsNetLossWithAMinus) {
    // Gross profit is 300 - 200 = 100, and 100 - 450.25 gives -350.25. The label changes to NET
    // LOSS and the figure keeps its minus.
    const ProfitLoss report{{{"4000", "Sales", m("300")}},
                            {{"5000", "Cost of Sales", m("200")}},
                            {{"6000", "Gross Salaries", m("450.25")}}};
    // Rows 0 to 2 are the income heading, Sales and its total, so the cost of sales block starts
    // at index 3.
    const Lines lines = shown(rows.pl(report, from, to));
    EXPECT_EQ(lines[3], "#Cost of sales");
    EXPECT_EQ(lines[5], "*Total cost of sales|200.00");
    EXPECT_EQ(lines[6], "*Gross profit|100.00");
    EXPECT_EQ(lines.back(), "*NET LOSS|-350.25");
}

TEST_F(ReportRowsTest, BalanceSheetTotalsWithAndWithoutCurrentEarnings) {
    // Liabilities 300 plus equity 700 match the assets of 1,000, so there is no note. Current
    // earnings of zero get no row.
    BalanceSheet sheet{{{"1010", "Bank", m("1000")}},
                       {{"2000", "Accounts Payable", m("300")}},
                       {{"3000", "Opening Balances Equity", m("700")}},
                       m("0")};
    const ReportData data = rows.bs(sheet, to);
    EXPECT_EQ(shown(data), (Lines{"#Assets", "1010  Bank|1,000.00", "*Total assets|1,000.00", "#Liabilities",
                                  "2000  Accounts Payable|300.00", "*Total liabilities|300.00", "#Owner's equity",
                                  "3000  Opening Balances Equity|700.00", "*Total equity|700.00",
                                  "*Liabilities + equity|1,000.00"}));
    EXPECT_FALSE(data.note);

    // The 50 goes into equity alone: 700 + 50 = 750, and with liabilities 1,050 against assets of
    // 1,000. That brings the note, and the earnings row pushes the equity total down to index 9.
    sheet.currentEarnings = m("50");
    const ReportData earning = rows.bs(sheet, to);
    const Lines lines = shown(earning);
    EXPECT_EQ(lines[8], "Profit for the year so far|50.00");
    EXPECT_EQ(lines[9], "*Total equity|750.00");
    EXPECT_EQ(earning.note, "The balance sheet does not balance. Please contact support.");
}

TEST_F(ReportRowsTest, EquityStatementRowsAndTotal) {
    // Each row ends in opening plus movement, as in -20 - 30 = -50. The total's movement is 0 - 30
    // + 125 = 95. Its opening figure is the statement's own 600, not the 480 the two rows add up
    // to, so it closes at 695.
    const EquityStatement statement{{{"3000", "Opening Balances Equity", m("500"), m("0")},
                                     {"3100", "Owner's Drawings", m("-20"), m("-30")}},
                                    m("600"),
                                    m("125")};
    const ReportData data = rows.equity(statement, from, to);
    EXPECT_EQ(data.title, "Statement of owner's equity");
    EXPECT_EQ(shown(data),
              (Lines{"3000  Opening Balances Equity|500.00|0.00|500.00", "3100  Owner's Drawings|-20.00|-30.00|-50.00",
                     "Profit for the period||125.00|125.00", "*Total equity|600.00|95.00|695.00"}));
}

TEST_F(ReportRowsTest, TaxReportNetsOutputAgainstInputTax) {
    // Output less input picks the label: 150 - 40 is 110 to pay, 40 - 150 is shown as 110 to
    // claim, without a minus, and an exact zero falls on the paying side.
    const struct {
        Money output;
        Money input;
        const char* last;
    } cases[] = {{m("150"), m("40"), "*VAT to pay over|110.00"},
                 {m("40"), m("150"), "*VAT to claim back|110.00"},
                 {m("75"), m("75"), "*VAT to pay over|0.00"}};
    for (const auto& c : cases) {
        // The tax name is an argument and turns up in the title and in the row labels.
        const ReportData data = rows.tax({m("1000"), m("500"), c.output, c.input}, "VAT", from, to);
        EXPECT_EQ(data.title, "VAT report");
        const Lines lines = shown(data);
        EXPECT_EQ(lines[0], "Sales (excluding VAT)|1,000.00");
        // These amounts are below 1,000, so the thousands separator of the report format cannot
        // make the two texts differ.
        EXPECT_EQ(lines[2], "VAT charged on sales|" + c.output.toString());
        EXPECT_EQ(lines.back(), c.last);
        EXPECT_EQ(data.note, "Based on finalised invoices, credit notes and bills dated in this period.");
    }
}

TEST_F(ReportRowsTest, AgingSumsEachBucket) {
    // Rows add across (10 + 20 + 0 + 0 + 5 = 35) and the total row adds down (20 + 1 = 21), ending
    // in 35 + 10 = 45. A row without a contact id counts like the others.
    const std::vector<AgingRow> aging{{"a", "Acme", {m("10"), m("20"), m("0"), m("0"), m("5")}},
                                      {std::nullopt, "No contact", {m("0"), m("1"), m("2"), m("3"), m("4")}}};
    // The false argument selects the supplier side, which changes both the title and the first
    // header.
    const ReportData data = rows.aging(aging, false, to);
    EXPECT_EQ(data.title, "Suppliers you owe");
    EXPECT_EQ(data.headers.front(), "Supplier");
    EXPECT_EQ(shown(data), (Lines{"Acme|10.00|20.00|0.00|0.00|5.00|35.00", "No contact|0.00|1.00|2.00|3.00|4.00|10.00",
                                  "*Total|10.00|21.00|2.00|3.00|9.00|45.00"}));
}

TEST_F(ReportRowsTest, StockValuationAtAverageCost) {
    // Value is quantity times average cost: 12 x 2.50 = 30 and 1.5 x 100 = 150, together 180. A
    // null unit leaves the quantity standing alone.
    const std::vector<StockLevel> levels{
        {Row{{"id", "i1"}, {"name", "Nails"}, {"unit", "box"}}, Qty::parse("12"), m("2.50"), Qty()},
        {Row{{"id", "i2"}, {"name", "Paint"}, {"unit", nullptr}}, Qty::parse("1.5"), m("100"), Qty()}};
    const ReportData data = rows.stock(levels);
    EXPECT_EQ(data.subtitle, "Current stock at average cost");
    EXPECT_EQ(shown(data),
              (Lines{"Nails|12 box|2.50|30.00", "Paint|1.5|100.00|150.00", "*Total stock value|||180.00"}));

    // Without stock the zero total row remains, but here it does count as empty.
    const ReportData none = rows.stock({});
    EXPECT_EQ(shown(none), (Lines{"*Total stock value|||0.00"}));
    EXPECT_TRUE(none.looksEmpty());
}

TEST_F(ReportRowsTest, BudgetComparisonHasNoTotalRow) {
    // The slots are added up: budget 100 + 50 = 150, actual 120. The last cell is actual less
    // budget, so falling short of the budget gives -30.
    BudgetRow sales{"4000", "Sales", "income", {}, {}};
    sales.budget[0] = m("100");
    sales.budget[11] = m("50");
    sales.actual[3] = m("120");
    const ReportData data = rows.budget(std::vector{sales});
    EXPECT_EQ(shown(data), (Lines{"4000  Sales|150.00|120.00|-30.00"}));

    // Without a budget there are no rows at all, not even a zero total.
    const ReportData none = rows.budget(std::nullopt);
    EXPECT_TRUE(none.rows.empty());
    EXPECT_TRUE(none.looksEmpty());
}

TEST(ReportDataTest, PlainFormPadsHeadingsAndCsvStartsWithTheLabels) {
    // The list {7, 2} has two entries for three columns, and weights() answers 1 for each column
    // instead.
    const ReportData data{"Balance sheet",
                          "As at 1 Apr 2026",
                          {"", "Amount", "Note"},
                          {RRow::headingRow("Assets"), RRow::plain({"1010  Bank", "1,000.00", "a, b"}),
                           RRow::totalRow({"Total assets", "1,000.00", ""})},
                          {7, 2},
                          std::nullopt};
    // A heading has one cell and is padded to the header count, which gives its CSV record as many
    // fields as the others.
    EXPECT_EQ(data.plainRows()[0], (std::vector<std::string>{"Assets", "", ""}));
    EXPECT_EQ(data.boldRows(), (std::vector<int>{0, 2}));
    EXPECT_EQ(data.weights(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(data.rightColumns(), (std::set<int>{1, 2}));
    // The text starts with the UTF-8 byte order mark, by which spreadsheet programs recognise the
    // encoding. Cells holding a comma are quoted, lines end in CR LF, and the title and subtitle
    // are left out.
    EXPECT_EQ(data.csv(), "\xEF\xBB\xBF,Amount,Note\r\nAssets,,\r\n1010  Bank,\"1,000.00\",\"a, b\"\r\n"
                          "Total assets,\"1,000.00\",\r\n");
}

} // namespace
