/*
 * Checks the quantity kept for each item against the sum of its live movements, read through
 * StockService as the program would. One test changes movements at random and compares after each
 * step, one goes past the range of a 64-bit count, and one opens a file whose quantity table is
 * gone. Quantities are whole ten-thousandths throughout, so sums are exact.
 */
#include "core/database/stock_on_hand.h"

#include "core/accounting/account_service.h"
#include "core/accounting/journal_service.h"
#include "core/accounting/sql_amount.h"
#include "core/database/sqlite_connection.h"
#include "core/services/stock_service.h"

#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The quantities as they were read before they were kept: a sum over the live movements.
std::map<std::string, Qty> summedOverMovements(LocalStore& store) {
    // An item without live movements gets no entry, while one whose movements cancel out gets an
    // entry of zero. Since whole maps are compared, onHandAll has to make the same difference.
    std::map<std::string, Qty> quantities;
    for (const auto& row : store.query("SELECT item_id, SUM(" + sql_amount::tenThousandths("quantity") +
                                       ") AS q FROM stock_movements WHERE deleted_at IS NULL GROUP BY item_id"))
        quantities[row["item_id"].get<std::string>()] = Qty(row["q"].get<std::int64_t>());
    return quantities;
}

class StockOnHandTest : public ::testing::Test {
protected:
    // Made anew for each call, so nothing remembered from an earlier read can hide a stale table.
    StockService stock() { return StockService(temp.store(), accounts, journal); }

    // Has to stay first: the two services below are built from its store, and members are
    // initialised in the order they are declared.
    TempDatabase temp;
    AccountService accounts{temp.store()};
    JournalService journal{temp.store(), std::nullopt};
};

TEST_F(StockOnHandTest, KeptQuantitiesFollowEveryChangeOfTheMovements) {
    std::mt19937 random(11);
    const auto pick = [&](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); };
    const char* items[] = {"tea", "salt", "rice"};
    const char* quantities[] = {"2", "-1.5", "0.0001", "-3", "10", "7.00005", ""};
    for (int step = 0; step < 300; ++step) {
        const Rows some = temp.store().query("SELECT * FROM stock_movements ORDER BY random() LIMIT 1");
        // With no movement to change, the step adds one, so the cases below can rely on
        // some.front().
        switch (some.empty() ? 0 : pick(5)) {
        case 0:
            temp.store().save("stock_movements", {{"item_id", items[pick(3)]},
                                                  {"movement_date", "2025-01-01"},
                                                  {"movement_type", "sale"},
                                                  {"quantity", quantities[pick(7)]}});
            break;
        case 1: {
            // A pulled change of the quantity, the item or the deletion.
            Row row = some.front();
            // A movement that goes to another item has to be taken off the first and added to the
            // second. The row may also be a deleted one, which must change neither.
            if (pick(2))
                row["quantity"] = quantities[pick(7)];
            else
                row["item_id"] = items[pick(3)];
            temp.store().applyServerRow("stock_movements", row);
            break;
        }
        case 2:
            // The row may be deleted already; its quantity must not be taken off a second time.
            temp.store().softDelete("stock_movements", some.front()["id"]);
            break;
        case 3: {
            Row row = some.front();
            // On a row that was never deleted this writes the same values again, which must not
            // add the quantity twice.
            row["deleted_at"] = nullptr;
            temp.store().applyServerRow("stock_movements", row);
            break;
        }
        default:
            temp.store().execute("DELETE FROM stock_movements WHERE id = ?", {some.front()["id"]});
        }
        const auto expected = summedOverMovements(temp.store());
        ASSERT_EQ(stock().onHandAll(), expected) << "step " << step;
        // The single read gives zero for an item that has no entry, where the map simply lacks it.
        for (const char* item : items)
            ASSERT_EQ(stock().onHand(item), expected.contains(item) ? expected.at(item) : Qty()) << item;
    }
}

TEST_F(StockOnHandTest, AQuantityPastTheRangeOfACountIsRefusedAndNeverReadAsZero) {
    const auto move = [&](const char* quantity) {
        temp.store().save("stock_movements", {{"item_id", "tea"},
                                              {"movement_date", "2025-01-01"},
                                              {"movement_type", "purchase"},
                                              {"quantity", quantity}});
    };
    // 500,000,000,000,000 is 5 * 10^18 ten-thousandths. One such movement fits below the 64-bit
    // limit of about 9.22 * 10^18, but two make 10^19.
    move("500000000000000");
    try {
        move("500000000000000");
        FAIL() << "the second movement was stored";
    } catch (const AppException& e) {
        EXPECT_STREQ(e.what(), "The amount is too large.");
    }
    // The refusal has to undo both sides: no second movement is stored, and the quantity still
    // equals the first.
    EXPECT_EQ(temp.store().query("SELECT id FROM stock_movements").size(), 1u);
    EXPECT_EQ(stock().onHand("tea"), Qty(5'000'000'000'000'000'000));

    // As an earlier version let SQLite carry an overflowing sum on as a real.
    temp.store().execute("UPDATE stock_on_hand SET quantity = 1.0e19");
    // The stored real is beyond any 64-bit count, so both reads have to fail rather than return a
    // cut-off or zero quantity.
    EXPECT_THROW(stock().onHand("tea"), FormatException);
    EXPECT_THROW(stock().onHandAll(), FormatException);
}

TEST_F(StockOnHandTest, AFileWithoutTheQuantitiesGetsThemAtOpen) {
    temp.store().save("stock_movements",
                      {{"item_id", "tea"}, {"movement_date", "2025-01-01"}, {"movement_type", "opening"},
                       {"quantity", "12.5"}});
    // Closed so that the table can be dropped through a connection of its own, which ends with the
    // inner scope before the file is opened again.
    temp.db().close();
    {
        SqliteConnection raw(temp.path());
        raw.exec("DROP TABLE stock_on_hand");
    }
    auto reopened = AppDatabase::file(temp.path());
    LocalStore store(*reopened);
    // The services of the fixture belong to the store that was closed, so new ones are built on
    // the reopened file.
    AccountService accounts(store);
    JournalService journal(store, std::nullopt);
    EXPECT_EQ(StockService(store, accounts, journal).onHand("tea"), Qty::parse("12.5"));
}

} // namespace
