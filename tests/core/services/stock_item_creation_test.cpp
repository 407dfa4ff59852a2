/*
 * Checks that creating an item and recording its opening stock succeed or fail as one step. Each
 * test calls createItem on a fresh database, then counts table rows to see what was kept.
 */
#include "core/services/stock_service.h"

#include "support/temp_database.h"

#include <gtest/gtest.h>

namespace {

class StockItemCreationTest : public ::testing::Test {
protected:
    StockItemCreationTest() {
        // The opening stock entry needs these two accounts: 1200 is debited and 3000 credited.
        for (const auto& [code, type] : {std::pair{"1200", "asset"}, {"3000", "equity"}})
            temp.store().save("accounts", {{"code", code}, {"name", code}, {"type", type}});
        // Dates up to 31 March 2025 fall in this closed year, while 3 June 2025 lies after it.
        temp.store().save("fiscal_years", {{"name", "FY 2024/2025"},
                                           {"start_date", "2024-04-01"},
                                           {"end_date", "2025-03-31"},
                                           {"status", "closed"}});
    }

    // There is no filter on deletion, so a soft-deleted row would still be counted.
    std::int64_t count(const char* table) {
        return temp.store().query(std::string("SELECT COUNT(*) AS c FROM ") + table).front()["c"];
    }

    static Row widget() {
        return {{"kind", "product"}, {"name", "Widget"}, {"cost_price", "10.00"}, {"track_stock", 1}};
    }

    // Must stay the first member, because the services below are built from its store.
    TempDatabase temp;
    AccountService accounts{temp.store()};
    JournalService journal{temp.store(), std::nullopt};
    StockService stock{temp.store(), accounts, journal};
};

TEST_F(StockItemCreationTest, StoresTheItemWithItsOpeningStock) {
    const Row stored = stock.createItem(widget(), Qty::parse("5"), Money::parse("10.00"), dates::fromYmd(2025, 6, 3));

    const std::string id = stored["id"].get<std::string>();
    EXPECT_EQ(temp.store().find("items", id).value()["name"], "Widget");
    EXPECT_EQ(stock.onHand(id), Qty::parse("5"));
    EXPECT_EQ(count("journal_entries"), 1);
}

TEST_F(StockItemCreationTest, WithoutAnOpeningQuantityOnlyTheItemIsStored) {
    const Row stored = stock.createItem(widget(), Qty(), Money::parse("10.00"), dates::fromYmd(2025, 6, 3));

    EXPECT_TRUE(temp.store().find("items", stored["id"].get<std::string>()).has_value());
    EXPECT_EQ(count("stock_movements"), 0);
    EXPECT_EQ(count("journal_entries"), 0);
}

TEST_F(StockItemCreationTest, RefusedOpeningStockLeavesNoItem) {
    // Compared with a starting figure because the fixture's own saves may already have been
    // logged.
    const std::int64_t auditsBefore = count("audit_logs");

    // 1 March 2025 is inside the closed year, so the entry cannot be posted.
    EXPECT_ANY_THROW(stock.createItem(widget(), Qty::parse("5"), Money::parse("10.00"), dates::fromYmd(2025, 3, 1)));

    EXPECT_EQ(count("items"), 0);
    EXPECT_EQ(count("stock_movements"), 0);
    EXPECT_EQ(count("journal_entries"), 0);
    EXPECT_EQ(count("audit_logs"), auditsBefore);
}

} // namespace
