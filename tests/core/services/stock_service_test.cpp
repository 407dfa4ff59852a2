/*
 * Exercises stock movements, the average cost they produce, quantities on hand, stock levels, and
 * the journal entries made by opening stock and stock counts. Tests add movements either directly
 * through recordMovement, which posts no entry, or through openingStock and countAdjustment, which
 * post one when the stock has a value. Results are read back from the database as stored text, so
 * rounding and formatting are checked together. Several tests force a refusal and then confirm
 * that movements, entries and the item's cost are as they were.
 */
#include "core/services/stock_service.h"

#include "core/accounting/stock_exception.h"
#include "core/accounting/unbalanced_entry_exception.h"
#include "core/utils/app_exception.h"

#include "support/failure_message.h"
#include "support/temp_database.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;

Qty q(const char* text) {
    return Qty::parse(text);
}
Money m(const char* text) {
    return Money::parse(text);
}

// Gives each test a new database holding just accounts 1200 and 3000. Account 5100 is left out on
// purpose of the setup, so tests can tell when a stock count has added it.
class StockServiceTest : public ::testing::Test {
protected:
    StockServiceTest() {
        for (const auto& [code, type] : {std::pair{"1200", "asset"}, {"3000", "equity"}})
            temp.store().save("accounts", {{"code", code}, {"name", code}, {"type", type}});
    }

    // Saves a tracked product and returns its id. Keys in extra replace the defaults, so
    // {"track_stock", 0} gives an untracked item.
    std::string item(const char* name, const char* cost = "0", Row extra = Row::object()) {
        Row row = {{"kind", "product"}, {"name", name}, {"cost_price", cost}, {"track_stock", 1}};
        row.update(extra);
        return temp.store().save("items", row)["id"].get<std::string>();
    }

    // Records a movement on the fixture's day with no note and no source id. The quantity carries
    // its own sign: a sale of one is "-1".
    Row move(const std::string& itemId, const char* quantity, const char* movementType,
             const char* unitCost) {
        return stock.recordMovement(day, itemId, std::nullopt, q(quantity), "document", movementType,
                                    m(unitCost));
    }

    // Returns the stored text rather than a Money, so "6.00" and "6" would not compare equal.
    std::string costOf(const std::string& itemId) {
        return temp.store().find("items", itemId).value()["cost_price"].get<std::string>();
    }

    // Counts soft-deleted rows too, so a zero means nothing was left behind in the table at all.
    std::int64_t count(const char* table) {
        return temp.store().query(std::string("SELECT COUNT(*) AS c FROM ") + table).front()["c"];
    }

    // "code debit credit" per line of the newest entry, in line order.
    std::vector<std::string> entryLines() {
        // The newest entry is picked by rowid, not by date, since tests post several entries on
        // the same day.
        std::vector<std::string> lines;
        for (const auto& row :
             temp.store().query("SELECT a.code, jl.debit, jl.credit FROM journal_lines jl "
                                "JOIN accounts a ON a.id = jl.account_id WHERE jl.entry_id = "
                                "(SELECT id FROM journal_entries ORDER BY rowid DESC LIMIT 1) "
                                "ORDER BY jl.line_no"))
            lines.push_back(row["code"].get<std::string>() + " " + row["debit"].get<std::string>() + " " +
                            row["credit"].get<std::string>());
        return lines;
    }

    const Date day = dates::fromYmd(2025, 6, 3);
    // Declared before the services because members are built in order and each service takes this
    // store.
    TempDatabase temp;
    AccountService accounts{temp.store()};
    JournalService journal{temp.store(), std::nullopt};
    StockService stock{temp.store(), accounts, journal};
};

TEST_F(StockServiceTest, PurchasesMoveTheAverageCost) {
    const std::string widget = item("Widget", "5.00");
    // The average is weighted by quantity: (10 × 5.00 + 5 × 8.00) ÷ 15 = 6.00.
    move(widget, "10", "purchase", "5.00");
    move(widget, "5", "purchase", "8.00");
    EXPECT_EQ(costOf(widget), "6.00");
    EXPECT_EQ(stock.onHand(widget), q("15"));

    // An average that does not divide evenly: (3 × 1.00 + 4 × 2.00) ÷ 7 = 1.571…, stored as 1.57.
    const std::string bolt = item("Bolt", "1.00");
    move(bolt, "3", "opening", "1.00");
    move(bolt, "4", "purchase", "2.00");
    EXPECT_EQ(costOf(bolt), "1.57");

    // Halves of a hundredth round away from zero: (1 × 0.01 + 1 × 0.02) ÷ 2 = 0.015.
    const std::string nut = item("Nut");
    move(nut, "1", "purchase", "0.01");
    move(nut, "1", "purchase", "0.02");
    EXPECT_EQ(costOf(nut), "0.02");
}

TEST_F(StockServiceTest, OnlyPricedPurchasesIntoStockChangeTheCost) {
    const std::string widget = item("Widget", "9.99");
    move(widget, "2", "purchase", "4.00");
    EXPECT_EQ(costOf(widget), "4.00") << "nothing on hand: the purchase's cost replaces the old one";

    // After the first purchase of 2, these bring the quantity to 5, 4, 5, 4, 9 and back to 4. The
    // free purchase adds stock without pulling the average down, and the 7.00 on the other types
    // is ignored for the item's cost.
    for (const auto& [quantity, type, cost] : {std::tuple{"3", "purchase", "0"},
                                               {"-1", "sale", "7.00"},
                                               {"1", "return_in", "7.00"},
                                               {"-1", "return_out", "7.00"},
                                               {"5", "adjustment", "7.00"},
                                               {"-5", "adjustment", "7.00"}})
        move(widget, quantity, type, cost);
    EXPECT_EQ(costOf(widget), "4.00");
    EXPECT_EQ(stock.onHand(widget), q("4"));

    // Leaves −6 on hand. Averaging that in would give (−6 × 4.00 + 1 × 3.00) ÷ −5 = 4.20, so the
    // purchase price is taken alone.
    move(widget, "-10", "sale", "4.00");
    move(widget, "1", "purchase", "3.00");
    EXPECT_EQ(costOf(widget), "3.00") << "a negative quantity on hand does not enter the average";
}

TEST_F(StockServiceTest, RecordsTheMovementAsGiven) {
    const std::string widget = item("Widget");
    // The purchase also changes the item's cost from 0 to 3.10, which gives the audit check below
    // a cost update to look for.
    const Row row =
        stock.recordMovement(day, widget, "Bill B-7", q("2.5"), "document", "purchase", m("3.1"), "doc-9");
    EXPECT_EQ(row["movement_date"], "2025-06-03");
    EXPECT_EQ(row["movement_type"], "purchase");
    EXPECT_EQ(row["quantity"], "2.5");
    // Money is stored with two decimals, while the quantity keeps its short form.
    EXPECT_EQ(row["unit_cost"], "3.10");
    EXPECT_EQ(row["source_type"], "document");
    EXPECT_EQ(row["source_id"], "doc-9");
    EXPECT_EQ(row["note"], "Bill B-7");
    EXPECT_EQ(row["sync_state"], "pending");
    EXPECT_TRUE(temp.store()
                    .query("SELECT * FROM audit_logs WHERE entity = 'stock_movements' OR event = 'update'")
                    .empty())
        << "neither the movement nor the cost update is recorded";

    // A soft-deleted item is refused with the same message as an id that never existed.
    const std::string gone = item("Gone");
    temp.store().softDelete("items", gone);
    for (const auto& id : {gone, std::string("no-such-item")})
        EXPECT_EQ(messageOf<StockException>([&] { move(id, "1", "purchase", "1.00"); }), "Product not found.");
}

TEST_F(StockServiceTest, OnHandIgnoresDeletedMovementsAndRoundsStoredQuantities) {
    const std::string widget = item("Widget");
    const std::string other = item("Other");
    const std::string idle = item("Idle");
    move(widget, "4", "purchase", "1.00");
    // The row stays in the table marked as deleted, and its 100 must not reach the total.
    temp.store().softDelete("stock_movements", move(widget, "100", "purchase", "1.00")["id"]);
    // Saved straight through the store, since these quantities have more decimals than Qty keeps.
    for (const char* stored : {"0.00005", "0.00025"})
        temp.store().save("stock_movements", {{"item_id", other},
                                              {"movement_date", "2025-06-01"},
                                              {"movement_type", "adjustment"},
                                              {"quantity", stored}});

    EXPECT_EQ(stock.onHand(widget), q("4"));
    // Each row is rounded to ten-thousandths, halves away from zero, before adding: 0.0001 +
    // 0.0003 is Qty(4). Adding first would give 0.0003, which is Qty(3).
    EXPECT_EQ(stock.onHand(other), Qty(4));
    EXPECT_EQ(stock.onHand(idle), Qty());
    const auto all = stock.onHandAll();
    // The map holds just the items that have live movements, so callers must treat a missing id as
    // zero.
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(all.at(widget), q("4"));
    EXPECT_FALSE(all.contains(idle));
}

TEST_F(StockServiceTest, LevelsListTrackedLiveItemsByName) {
    // Created out of alphabetical order, so a list in creation order would fail the checks below.
    const std::string pear = item("pear", "2.50", {{"reorder_level", "5"}});
    const std::string apple = item("Apple", "1.00");
    const std::string old = item("banana", "0", {{"is_active", 0}});
    item("Service", "0", {{"track_stock", 0}});
    temp.store().softDelete("items", item("Deleted"));
    move(pear, "3", "purchase", "2.50");

    const auto active = stock.levels();
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0].id(), apple);
    // Apple has no movements, yet it is listed with a zero quantity.
    EXPECT_EQ(active[0].onHand, Qty());
    EXPECT_EQ(active[1].id(), pear);
    EXPECT_EQ(active[1].onHand, q("3"));
    EXPECT_EQ(active[1].costPrice, m("2.50"));
    EXPECT_EQ(active[1].reorderLevel, q("5"));
    EXPECT_EQ(active[1].item["name"], "pear");

    // Passing false adds the inactive banana between Apple and pear. The untracked and the deleted
    // item stay out of both lists.
    const auto all = stock.levels(false);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].id(), old);
}

// An item counts as low when it is above zero and at or below its reorder level, so 5 against 5 is
// low. A reorder level of 0 turns the low state off. At zero or below the item is out, and it is
// then not low as well.
TEST(StockLevelTest, LowAndOut) {
    struct Case {
        const char *onHand, *reorder;
        bool low, out;
    };
    for (const auto& c : {Case{"3", "5", true, false},
                          {"5", "5", true, false},
                          {"6", "5", false, false},
                          {"3", "0", false, false},
                          {"0", "5", false, true},
                          {"-1", "5", false, true}}) {
        const StockLevel level{Row::object(), q(c.onHand), Money(), q(c.reorder)};
        EXPECT_EQ(level.isLow(), c.low) << c.onHand << "/" << c.reorder;
        EXPECT_EQ(level.isOut(), c.out) << c.onHand << "/" << c.reorder;
    }
}

TEST_F(StockServiceTest, MovementsAreNewestFirst) {
    const std::string widget = item("Widget");
    // Notes name the order in which the rows were saved, except that "third" is saved before
    // "second". Two rows share 5 January, where the later saved one comes first.
    stock.recordMovement(dates::fromYmd(2025, 1, 5), widget, "first", q("1"), "document", "purchase", m("1"));
    stock.recordMovement(dates::fromYmd(2025, 3, 1), widget, "third", q("1"), "document", "purchase", m("1"));
    stock.recordMovement(dates::fromYmd(2025, 1, 5), widget, "second", q("1"), "document", "purchase",
                         m("1"));
    // This has the latest date, so it would head the list if deleted rows were not left out.
    temp.store().softDelete("stock_movements", stock.recordMovement(day, widget, "gone", q("1"), "document",
                                                                    "sale", m("1"))["id"]);
    std::vector<std::string> notes;
    for (const auto& row : stock.movements(widget))
        notes.push_back(row["note"].get<std::string>());
    EXPECT_THAT(notes, ElementsAre("third", "second", "first"));
}

TEST_F(StockServiceTest, OpeningStockPostsInventoryAgainstOpeningEquity) {
    const std::string widget = item("Widget", "0");
    // The value is 2.5 × 4.01 = 10.025, which rounds to 10.03 on both lines of the entry.
    stock.openingStock(widget, q("2.5"), m("4.01"), day);

    const Rows moves = stock.movements(widget);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0]["movement_type"], "opening");
    EXPECT_EQ(moves[0]["source_type"], "opening");
    EXPECT_EQ(moves[0]["note"], "Opening stock");
    EXPECT_EQ(costOf(widget), "4.01");

    const Row entry = temp.store().list("journal_entries").at(0);
    EXPECT_EQ(entry["memo"], "Opening stock");
    EXPECT_EQ(entry["source_type"], "stock");
    // The entry points to the item itself, not to the movement.
    EXPECT_EQ(entry["source_id"], widget);
    EXPECT_EQ(entry["entry_date"], "2025-06-03");
    EXPECT_THAT(entryLines(), ElementsAre("1200 10.03 0.00", "3000 0.00 10.03"));

    // With a cost of zero the movement is still recorded, but the number of entries stays at the
    // one posted above.
    const std::string free = item("Free");
    stock.openingStock(free, q("3"), Money(), day);
    EXPECT_EQ(stock.onHand(free), q("3"));
    EXPECT_EQ(count("journal_entries"), 1) << "no value, no entry";

    // Zero is refused as well as negative quantities: an opening must add stock.
    for (const char* quantity : {"0", "-1"})
        EXPECT_EQ(messageOf<StockException>([&] { stock.openingStock(free, q(quantity), m("1"), day); }),
                  "Enter the opening quantity.");
    EXPECT_EQ(messageOf<StockException>([&] { stock.openingStock("no-such-item", q("1"), m("1"), day); }),
              "Product not found.");
}

TEST_F(StockServiceTest, OpeningStockAndCountsPastTheEntryLimitAreRefused) {
    const std::string widget = item("Widget", "2.00");
    // Each call goes just past one limit: the quantities are one above 999,999,999 and the amount
    // is one cent above 999,999,999,999.99. The other figure in each call is acceptable, so the
    // message can come from one check alone.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { stock.openingStock(widget, q("1,000,000,000"), m("10,000,000.00"), day); },
         "Quantities above 999,999,999 are not accepted."},
        {[&] { stock.openingStock(widget, q("1"), m("1,000,000,000,000.00"), day); },
         "Amounts above 999,999,999,999.99 are not accepted."},
        {[&] { stock.countAdjustment(widget, q("1,000,000,000"), day, std::nullopt); },
         "Quantities above 999,999,999 are not accepted."},
    };
    for (const auto& [call, message] : cases)
        EXPECT_EQ(messageOf<StockException>(call), message);

    // Each figure may be entered, but their product is past what one entry may carry.
    EXPECT_THROW(stock.openingStock(widget, q("999,999,999"), m("10,000,000.00"), day), UnbalancedEntryException);
    // The service's refusals and the journal's refusal alike leave no movement, no entry and the
    // old cost.
    EXPECT_EQ(count("stock_movements"), 0);
    EXPECT_EQ(count("journal_entries"), 0);
    EXPECT_EQ(costOf(widget), "2.00");
}

TEST_F(StockServiceTest, TheAverageCostOfLargeHoldingsIsExact) {
    const std::string widget = item("Widget");
    // In cents this holding is worth about 10²³, more than 64 bits can hold, so the average needs
    // wider arithmetic. Spreading the value over 1,000,000,000 units lowers the cost by about
    // 1,000.00, to 999999998999.99.
    move(widget, "999,999,999", "opening", "999,999,999,999.99");
    move(widget, "1", "purchase", "0.01");
    EXPECT_EQ(costOf(widget), "999999998999.99");
}

TEST_F(StockServiceTest, OpeningStockThatCannotBePostedLeavesNothing) {
    const std::string widget = item("Widget", "2.00");
    // The first attempt is dated inside this closed year, so the journal refuses it.
    temp.store().save("fiscal_years", {{"name", "FY 2024/2025"},
                                       {"start_date", "2024-04-01"},
                                       {"end_date", "2025-03-31"},
                                       {"status", "closed"}});
    EXPECT_THROW(stock.openingStock(widget, q("1"), m("5.00"), dates::fromYmd(2025, 3, 1)),
                 UnbalancedEntryException);

    // The second attempt has an open date but lacks the equity account. It fails with a different
    // exception type, and the outcome must be the same.
    temp.store().softDelete("accounts", accounts.idByCode("3000"));
    try {
        stock.openingStock(widget, q("1"), m("5.00"), day);
        FAIL();
    } catch (const StateError& e) {
        EXPECT_STREQ(e.what(), "Account 3000 is missing from the chart of accounts.");
    }
    EXPECT_EQ(count("stock_movements"), 0);
    EXPECT_EQ(count("journal_entries"), 0);
    EXPECT_EQ(costOf(widget), "2.00");
}

TEST_F(StockServiceTest, CountDifferencesPostGainsAndLosses) {
    const std::string widget = item("Widget");
    move(widget, "10", "purchase", "2.50");

    // The argument is the quantity counted, and the result is the difference from the books: 12 −
    // 10 = 2.
    EXPECT_EQ(stock.countAdjustment(widget, q("12"), day, "Found in back room"), q("2"));
    // The fixture did not create this account, so the adjustment has added it with this name and
    // type.
    const Row adjustments = accounts.byCode("5100").value();
    EXPECT_EQ(adjustments["name"], "Stock Adjustments and Write-offs");
    EXPECT_EQ(adjustments["type"], "expense");
    EXPECT_EQ(adjustments["subtype"], "cogs");
    // A gain of 2 × 2.50 debits inventory and credits the expense account.
    EXPECT_THAT(entryLines(), ElementsAre("1200 5.00 0.00", "5100 0.00 5.00"));
    const Row gain = temp.store().list("journal_entries").at(0);
    EXPECT_EQ(gain["memo"], "Stock adjustment: Found in back room");
    EXPECT_EQ(gain["source_type"], "stock");
    EXPECT_EQ(gain["source_id"], widget);

    // A loss of 0.5 × 2.50 = 1.25 swaps the two accounts. The empty reason leaves the memo without
    // a colon and text after it.
    EXPECT_EQ(stock.countAdjustment(widget, q("11.5"), day, ""), q("-0.5"));
    EXPECT_THAT(entryLines(), ElementsAre("5100 1.25 0.00", "1200 0.00 1.25"));
    // Both entries carry the same date, so sorting by rowid is what puts the loss first.
    const Rows entries = temp.store().list("journal_entries", {.orderBy = "rowid DESC"});
    EXPECT_EQ(entries.at(0)["memo"], "Stock adjustment");

    const Rows moves = stock.movements(widget);
    EXPECT_EQ(moves.at(0)["quantity"], "-0.5");
    EXPECT_EQ(moves.at(0)["note"], "") << "the note is the reason as passed";
    EXPECT_EQ(moves.at(0)["movement_type"], "adjustment");
    EXPECT_EQ(moves.at(0)["source_type"], "adjustment");
    EXPECT_EQ(moves.at(0)["unit_cost"], "2.50");
    // Unlike the journal entry, the movement carries no source id.
    EXPECT_TRUE(moves.at(1)["source_id"].is_null());
    EXPECT_EQ(stock.onHand(widget), q("11.5"));
    // Counts change the quantity and leave the average cost alone.
    EXPECT_EQ(costOf(widget), "2.50");
}

TEST_F(StockServiceTest, CountsThatChangeNothingOrHaveNoValue) {
    const std::string widget = item("Widget");
    move(widget, "4", "purchase", "1.00");
    // When the count matches the books, the call returns zero and writes no movement.
    EXPECT_EQ(stock.countAdjustment(widget, q("4"), day, "same"), Qty());
    EXPECT_EQ(count("stock_movements"), 1);

    const std::string free = item("Free", "0");
    EXPECT_EQ(stock.countAdjustment(free, q("3"), day, std::nullopt), q("3"));
    EXPECT_EQ(stock.onHand(free), q("3"));
    // No reason is stored as null, whereas an empty reason is stored as an empty string.
    EXPECT_TRUE(stock.movements(free).at(0)["note"].is_null());
    EXPECT_EQ(count("journal_entries"), 0);
    // The account is added only when there is a value to post, and 3 units at zero cost have none.
    EXPECT_FALSE(accounts.byCode("5100"));

    EXPECT_EQ(messageOf<StockException>([&] { stock.countAdjustment(widget, q("-1"), day, std::nullopt); }),
              "The counted quantity cannot be negative.");
    EXPECT_EQ(messageOf<StockException>([&] { stock.countAdjustment("no-such-item", q("1"), day, std::nullopt); }),
              "Product not found.");
}

TEST_F(StockServiceTest, ACountThatCannotBePostedLeavesNothing) {
    const std::string widget = item("Widget");
    move(widget, "4", "purchase", "1.00");
    // Inventory is now missing, so the entry for the loss of 3 cannot be posted.
    temp.store().softDelete("accounts", accounts.idByCode("1200"));
    EXPECT_THROW(stock.countAdjustment(widget, q("1"), day, "broken"), StateError);
    EXPECT_EQ(count("stock_movements"), 1);
    // The adjustment account must not be left behind by the failed count, just like the movement.
    EXPECT_FALSE(accounts.byCode("5100"));
    EXPECT_EQ(stock.onHand(widget), q("4"));
}

} // namespace
