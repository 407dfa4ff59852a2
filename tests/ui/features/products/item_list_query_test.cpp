/*
 * Checks the queries behind the product lists against a small store: paging, search, quantity on
 * hand and the summary figures. The constructor fills the store with services, tracked products,
 * an inactive item and a deleted one, and the tests compare what items(), levels(), stats() and
 * any() make of them. names() and levelNames() walk a whole list by handing the last row of one
 * page to the query for the next, so one expected list serves for several page sizes.
 */
#include "features/products/data/item_list_query.h"

#include "core/accounting/account_service.h"
#include "core/accounting/journal_service.h"
#include "core/services/stock_service.h"
#include "core/utils/dates.h"
#include "core/utils/format_exception.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

namespace {

// Items saved as rows, some tracked with stock moved through the stock service, with
// names that tie but for case and that hold the search's own wildcard and quote characters.
class ItemListQueryTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, not in the order written here. database
    // has to stay first, as the others take its store, and stock has to follow the accounts and
    // journal it is given.
    ItemListQueryTest() : accounts(store()), journal(store(), std::nullopt), stock(store(), accounts, journal) {
        item("widget", "service", "W-1");
        item("Widget", "product", "W-2", "2.50", "7", "3");
        item("50% off voucher", "service", "V_1");
        item("Bob's Nails", "product", "N'1", "0.33", "-2.5", "0");
        item("Nails box", "product", nullptr, "1.00", "0", "5");
        item("Old stock", "product", "OLD", "1.00", "4", "5", 0);
        // Deleted after its 9 arrived, so its movement is still there while the item must not be
        // listed, found or counted.
        store().softDelete("items", item("Gone", "product", "G", "1.00", "9"));
    }

    LocalStore& store() { return database.store(); }

    // A product with a cost is tracked; its stock arrives by one movement.
    std::string item(const char* name, const char* kind, const char* sku, const char* cost = nullptr,
                     const char* onHand = "0", const char* reorder = "0", int active = 1) {
        // A null sku is stored as null and not as empty text. A null cost stores "0" and also
        // turns tracking off, which is how the services are made.
        const std::string id = store().save("items", {{"name", name},
                                                      {"kind", kind},
                                                      {"sku", sku ? SqlValue(sku) : SqlValue()},
                                                      {"cost_price", cost ? cost : "0"},
                                                      {"unit", "pcs"},
                                                      {"reorder_level", reorder},
                                                      {"track_stock", cost ? 1 : 0},
                                                      {"is_active", active}})["id"];
        // A quantity of zero records nothing, so Nails box stands for a tracked item with no
        // movements at all.
        if (Qty::parse(onHand) != Qty())
            stock.recordMovement(dates::fromYmd(2026, 12, 1), id, std::nullopt, Qty::parse(onHand), "manual",
                                 "adjustment", Money());
        return id;
    }

    std::vector<std::string> names(int page, const QString& search = "") {
        std::vector<std::string> result;
        Rows rows = ItemListQuery::items(store(), search, nullptr, page);
        // The loop ends on an empty page, so a query that failed to move past the row it was given
        // would never let it finish. With five items and a page of 1 it takes six calls, the last
        // one empty.
        while (!rows.empty()) {
            EXPECT_LE(static_cast<int>(rows.size()), page);
            for (const Row& row : rows)
                result.push_back(row["name"]);
            // The pointer leads into the page about to be replaced. That is sound because the
            // query returns before the assignment touches rows.
            rows = ItemListQuery::items(store(), search, &rows.back(), page);
        }
        return result;
    }

    std::vector<std::string> levelNames(int page, const QString& search = "") {
        std::vector<std::string> result;
        std::vector<StockLevel> levels = ItemListQuery::levels(store(), search, nullptr, page);
        while (!levels.empty()) {
            EXPECT_LE(static_cast<int>(levels.size()), page);
            for (const StockLevel& level : levels)
                result.push_back(level.item["name"]);
            // Here the cursor is a whole StockLevel, not a row as in names().
            levels = ItemListQuery::levels(store(), search, &levels.back(), page);
        }
        return result;
    }

    TempDatabase database;
    AccountService accounts;
    JournalService journal;
    StockService stock;
};

TEST_F(ItemListQueryTest, ActiveItemsInNameOrderReadAPageAtATime) {
    // "widget" and "Widget" are equal when case is ignored, and the id settles their order. The
    // ids are made on saving, so the expected order is read back here, not written down.
    const Rows tied = store().query("SELECT name FROM items WHERE name LIKE 'widget' ORDER BY id");
    const std::vector<std::string> expected = {"50% off voucher", "Bob's Nails", "Nails box", tied[0]["name"],
                                               tied[1]["name"]};
    // A page of 1 puts a page break between the two tied names, where a cursor that compared names
    // alone would skip or repeat one. 5 is exactly the length of the list, and 100 takes it in one
    // go.
    for (const int page : {1, 2, 5, 100})
        EXPECT_EQ(names(page), expected) << page;
    // The services and the inactive Old stock drop out of the levels.
    const std::vector<std::string> tracked = {"Bob's Nails", "Nails box", "Widget"};
    for (const int page : {1, 3, 100})
        EXPECT_EQ(levelNames(page), tracked) << page;
}

TEST_F(ItemListQueryTest, SearchOverNameAndSkuTakesItsTextLiterally) {
    struct Case {
        const char* search;
        std::vector<std::string> items;
        std::vector<std::string> levels;
    };
    // As wildcards, % and _ would match every row; taken literally they find the one name with a
    // percent sign and the sku V_1. "nails n'1" takes its text from both name and sku. "old" and
    // "gone" find nothing, being inactive and deleted, and services turn up among the items but
    // not among the levels.
    const std::vector<Case> cases = {
        {"%", {"50% off voucher"}, {}},
        {"_", {"50% off voucher"}, {}},
        {"'", {"Bob's Nails"}, {"Bob's Nails"}},
        {"nails n'1", {"Bob's Nails"}, {"Bob's Nails"}},
        {"NAILS", {"Bob's Nails", "Nails box"}, {"Bob's Nails", "Nails box"}},
        {"w-2", {"Widget"}, {"Widget"}},
        {"old", {}, {}},
        {"gone", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(names(1, c.search), c.items) << c.search;
        EXPECT_EQ(levelNames(1, c.search), c.levels) << c.search;
    }
}

TEST_F(ItemListQueryTest, RowsCarryWhatIsOnHand) {
    const Rows rows = ItemListQuery::items(store(), "bob", nullptr, 10);
    ASSERT_EQ(rows.size(), 1u);
    // on_hand comes back as the integer a Qty is built from, not as decimal text like the stored
    // columns.
    EXPECT_EQ(Qty(rows.front()["on_hand"].get<std::int64_t>()), Qty::parse("-2.5"));
    EXPECT_FALSE(rows.front().contains("description"));
    // An item that never moved reads 0, not null.
    EXPECT_EQ(ItemListQuery::items(store(), "nails box", nullptr, 10).front()["on_hand"], 0);

    const std::vector<StockLevel> levels = ItemListQuery::levels(store(), "W-2", nullptr, 10);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels.front().onHand, Qty::units(7));
    EXPECT_EQ(levels.front().costPrice, Money::parse("2.50"));
    EXPECT_EQ(levels.front().reorderLevel, Qty::units(3));
    EXPECT_EQ(levels.front().item["unit"], "pcs");
}

// Widget 7 x 2.50, Bob's -2.5 x 0.33 (-0.825 rounds away from zero to -0.83), Nails box
// none, Old stock 4 x 1.00 (inactive, still counted, low but not out).
TEST_F(ItemListQueryTest, StatsSumEveryTrackedItemRoundedAsTheLevelsAre) {
    const StockStats stats = ItemListQuery::stats(store());
    Money expected;
    // Passing false takes in inactive items. Each product is rounded before it is added, and
    // stats() must round the same way for the two sums to agree.
    for (const StockLevel& level : stock.levels(false))
        expected += level.costPrice.timesQty(level.onHand);
    EXPECT_EQ(stats.value, expected);
    // 17.50 - 0.83 + 0.00 + 4.00 = 20.67.
    EXPECT_EQ(stats.value, Money::parse("20.67"));
    EXPECT_EQ(stats.tracked, 4);
    // Old stock is the low one, with 4 against a reorder level of 5. Bob's Nails at -2.5 and Nails
    // box at 0 are out; Nails box is below its reorder level too but isn't counted twice.
    EXPECT_EQ(stats.low, 1);
    EXPECT_EQ(stats.out, 2);

    // A holding worth more than any amount the books take leaves no value to show.
    item("Gold", "product", "AU", "999999999999.99", "999999999");
    EXPECT_THROW(ItemListQuery::stats(store()), FormatException);

    // A store with no items gives zeros and no exception.
    TempDatabase empty;
    const StockStats none = ItemListQuery::stats(empty.store());
    EXPECT_EQ(none.value, Money());
    EXPECT_EQ(none.tracked, 0);
    EXPECT_FALSE(ItemListQuery::any(empty.store()));
    // Gold is still in this store: any() looks for items and doesn't add up their value, so it
    // answers where stats() throws.
    EXPECT_TRUE(ItemListQuery::any(store()));
}

} // namespace
