/*
 * Posts entries into an empty business and reads the chart of accounts back as the text and colour
 * of its table cells. The chart has one table per kind of account, found by the kind's name, and
 * rows are looked up by account name. Most tests post first and show the chart afterwards; the
 * last posts while it is on screen and waits for the figure to change.
 */
#include "features/accounting/presentation/chart_section.h"

#include "shared/theme/app_colors.h"
#include "ui/features/accounting/accounting_fixture.h"

namespace {

// Positions in each kind's table; column 0 holds the account code.
constexpr int nameColumn = 1;
constexpr int balanceColumn = 2;

class ChartSectionTest : public AccountingFixture {
protected:
    ChartSection* showChart() {
        auto* chart = show(new ChartSection(screens(), [this](const std::string& id) { opened = id; }));
        waitUntil([&] { return chart->table("asset") != nullptr; });
        settle();
        return chart;
    }

    // The check does not stop the test, as a fatal one cannot be used in a function that returns a
    // value. A missing row is therefore reported and gives an empty text.
    QString balanceOf(ChartSection* chart, const std::string& kind, const QString& name) {
        AppTable<Row>* table = chart->table(kind);
        const int row = rowOf(table, nameColumn, name);
        EXPECT_GE(row, 0) << name.toStdString();
        return row < 0 ? QString() : cellAt(table, row, balanceColumn).text;
    }

    std::string opened;
};

// Balances read on the account's own side: an overdrawn bank is negative, a loan positive.
TEST_F(ChartSectionTest, BalancesAreSignedByTheKindOfAccount) {
    openEmptyBusiness();
    // The first code is debited and the second credited. Cash gets 1,000.00 and gives up 40.00,
    // which leaves 960.00; the 40.00 debited to income shows there as negative.
    postEntry("6100", "1010", "250.00");
    postEntry("1000", "2300", "1,000.00");
    postEntry("4900", "1000", "40.00");
    ChartSection* chart = showChart();

    EXPECT_EQ(balanceOf(chart, "asset", "Bank Account"), "-E 250.00");
    EXPECT_EQ(balanceOf(chart, "asset", "Cash on Hand"), "E 960.00");
    EXPECT_EQ(balanceOf(chart, "liability", "Loans"), "E 1,000.00");
    EXPECT_EQ(balanceOf(chart, "expense", "Rent"), "E 250.00");
    EXPECT_EQ(balanceOf(chart, "income", "Other Income"), "-E 40.00");
    EXPECT_EQ(balanceOf(chart, "asset", "Vehicles"), "E 0.00");
}

TEST_F(ChartSectionTest, HiddenAccountsStayListedInGreyWithTheirBalance) {
    openEmptyBusiness();
    postEntry("1300", "1010", "75.00");
    Row prepaid = context->localStore().find("accounts", accountId("1300")).value();
    // Hiding only clears this flag; the row is not deleted, so the account keeps its place and its
    // 75.00.
    prepaid["is_active"] = 0;
    context->localStore().save("accounts", prepaid);
    context->afterWrite();
    ChartSection* chart = showChart();

    AppTable<Row>* assets = chart->table("asset");
    const int row = rowOf(assets, nameColumn, "Prepaid Expenses  (hidden)");
    ASSERT_GE(row, 0);
    EXPECT_EQ(cellAt(assets, row, nameColumn).color, AppColors::slate);
    EXPECT_EQ(cellAt(assets, row, balanceColumn).text, "E 75.00");
}

TEST_F(ChartSectionTest, EveryKindHasItsGroupInCodeOrderEvenWhenEmpty) {
    openEmptyBusiness();
    // These are the equity accounts of the empty business; without them that table has no rows but
    // must still be shown.
    for (const char* code : {"3000", "3100", "3900"})
        context->localStore().softDelete("accounts", accountId(code));
    context->afterWrite();
    ChartSection* chart = showChart();

    EXPECT_EQ(chart->table("equity")->rowCount(), 0);
    EXPECT_TRUE(chart->table("equity")->isVisible());
    EXPECT_EQ(columnTexts(chart->table("income"), 0), QStringList({"4000", "4100", "4900"}));
}

TEST_F(ChartSectionTest, BalancesFollowANewEntry) {
    openEmptyBusiness();
    ChartSection* chart = showChart();
    postEntry("6100", "1010", "12.50");
    // Every poll runs the row check in balanceOf() too, so Rent has to stay listed while the chart
    // refreshes.
    waitUntil([&] { return balanceOf(chart, "expense", "Rent") == "E 12.50"; });
    EXPECT_EQ(balanceOf(chart, "expense", "Rent"), "E 12.50");
}

} // namespace
