/*
 * Compares the totals kept in the stock_figures table with the same totals worked out afresh in
 * C++. The tests write items and movements through the store's save, server and delete methods and
 * through plain SQL, then read the kept row and compare, so the totals have to follow a change
 * whichever way it was made. Amounts are whole hundredths and quantities whole ten-thousandths,
 * which keeps the comparison exact. The last test removes the table and checks that opening the
 * file builds it again.
 */
#include "core/database/stock_figures.h"

#include "core/accounting/sql_amount.h"
#include "core/database/sqlite_connection.h"

#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The value is in hundredths and the other four are counts of items. Zero defaults let an expected
// result name just the figures that are not zero; the order of the members has to match the list
// returned by kept.
struct Figures {
    std::int64_t value = 0;
    // Holdings too large to be valued; they are left out of the value but still counted as
    // tracked.
    std::int64_t oversized = 0;
    std::int64_t tracked = 0;
    // Low needs a quantity above zero and out needs one of zero or less, so an item cannot be in
    // both.
    std::int64_t low = 0;
    std::int64_t out = 0;

    bool operator==(const Figures&) const = default;
};

// Lets a failed comparison print the figures by name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const Figures& f) {
    return out << "{value " << f.value << ", oversized " << f.oversized << ", tracked " << f.tracked << ", low "
               << f.low << ", out " << f.out << "}";
}

// Reads the first row without a check, so the table has to hold one even when there are no items.
Figures kept(LocalStore& store) {
    const Row row = store.query("SELECT value, oversized, tracked, low, out FROM stock_figures").front();
    const auto count = [&](const char* column) { return row[column].get<std::int64_t>(); };
    return {count("value"), count("oversized"), count("tracked"), count("low"), count("out")};
}

// The figures worked out item by item from the stored texts, each value rounded half away
// from zero to the cent in exact arithmetic; values from 10^15 hundredths on are oversized.
Figures summedOverItems(LocalStore& store) {
    Figures figures;
    // The left join keeps items without movements, with quantity 0, so they can count as out.
    // Deleted and untracked items drop out of all five figures. The quantity comes from
    // stock_on_hand, so this checks the figures against the kept quantities and not against the
    // movements themselves.
    const Rows holdings = store.query("SELECT " + sql_amount::hundredths("i.cost_price") + " AS cost, " +
                                      sql_amount::tenThousandths("i.reorder_level") +
                                      " AS reorder, COALESCE(s.quantity, 0) AS quantity, i.is_active AS active "
                                      "FROM items i LEFT JOIN stock_on_hand s ON s.item_id = i.id "
                                      "WHERE i.deleted_at IS NULL AND i.track_stock = 1");
    for (const Row& holding : holdings) {
        const std::int64_t quantity = holding["quantity"].get<std::int64_t>();
        const std::int64_t reorder = holding["reorder"].get<std::int64_t>();
        // Hundredths times ten-thousandths gives millionths. At the largest price and quantity
        // used here the product is about 10^27, far past 64 bits, so it is widened before the
        // multiplication.
        const __int128 product = static_cast<__int128>(holding["cost"].get<std::int64_t>()) * quantity;
        // Division cuts towards zero, so half the divisor is added with the sign of the product.
        // For 0.33 times -1.5 that is 33 * -15000 = -495000, then -500000 / 10000 = -50, so -0.495
        // becomes -0.50.
        const __int128 value = (product + (product < 0 ? -5000 : 5000)) / 10000;
        constexpr __int128 bound = 1'000'000'000'000'000;
        if (value > -bound && value < bound)
            figures.value += static_cast<std::int64_t>(value);
        else
            ++figures.oversized;
        ++figures.tracked;
        // A reorder level of 0 means the item is never low. An inactive item can be low but not
        // out.
        figures.low += quantity > 0 && reorder > 0 && quantity <= reorder;
        figures.out += quantity <= 0 && holding["active"].get<int>() == 1;
    }
    return figures;
}

void move(LocalStore& store, const std::string& item, const std::string& quantity) {
    // No id is given, so each call adds a new movement.
    store.save("stock_movements",
               {{"item_id", item}, {"movement_date", "2025-01-01"}, {"movement_type", "purchase"}, {"quantity", quantity}});
}

class StockFiguresTest : public ::testing::Test {
protected:
    TempDatabase temp;
};

// Items and movements change in every way the program and a sync change them, in any
// order (a movement may arrive before its item); the kept figures always equal the sum.
TEST_F(StockFiguresTest, KeptFiguresFollowEveryChangeOfItemsAndMovements) {
    LocalStore& store = temp.store();
    std::mt19937 random(29);
    const auto pick = [&](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); };
    const char* items[] = {"tea", "salt", "rice", "nails"};
    // 0.0001 is the smallest step of a quantity, and 7.00005 has one decimal too many and has to
    // be rounded on the way in.
    const char* quantities[] = {"2", "-1.5", "0.0001", "-3", "10", "7.00005", "999999999"};
    // The last price makes a holding of ten or more too large to value.
    const char* prices[] = {"2.50", "0.33", "0", "1999.995", "0.005", "999999999999.99"};
    const char* reorders[] = {"0", "3", "0.5", "10"};
    bool sawOversized = false;
    for (int step = 0; step < 600; ++step) {
        const std::string item = items[pick(4)];
        const Rows found = store.query("SELECT * FROM items WHERE id = ?", {item});
        // SQLite's random() does not follow the seed above, so the movement picked can differ from
        // run to run. Deleted rows are not filtered out, here or for the item, so later steps also
        // change and delete rows that are already deleted.
        const Rows movements = store.query("SELECT * FROM stock_movements ORDER BY random() LIMIT 1");
        // The repeated labels weight the draw: three in ten add a movement, two in ten write an
        // item, and the other five changes get one in ten each.
        switch (pick(10)) {
        case 0:
        case 1:
        case 2:
            move(store, item, quantities[pick(7)]);
            break;
        case 3:
        case 4: {
            // A new item, or one of its fields changed, saved here or pulled from the server.
            Row row = found.empty() ? Row{{"id", item},
                                          {"name", item},
                                          {"cost_price", prices[pick(6)]},
                                          {"track_stock", 1},
                                          {"created_at", "2025-01-01T00:00:00.000Z"},
                                          {"updated_at", "2025-01-01T00:00:00.000Z"}}
                                    : found.front();
            // A new item passes through here too, so it may be stored untracked or inactive from
            // the start.
            switch (pick(4)) {
            case 0:
                row["cost_price"] = prices[pick(6)];
                break;
            case 1:
                row["reorder_level"] = reorders[pick(4)];
                break;
            case 2:
                row["track_stock"] = pick(4) != 0;
                break;
            default:
                row["is_active"] = pick(3) != 0;
            }
            // Both ways of writing have to leave the same figures.
            if (pick(2))
                store.save("items", row);
            else
                store.applyServerRow("items", row);
            break;
        }
        case 5:
            if (!found.empty())
                store.softDelete("items", item);
            break;
        case 6:
            if (!found.empty()) {
                Row row = found.front();
                // Brings a deleted item back. If it was not deleted, the same row is written again
                // and must not be counted twice.
                row["deleted_at"] = nullptr;
                store.applyServerRow("items", row);
            }
            break;
        case 7:
            // Happens in about one step in thirty, so that items live long enough to gather
            // movements.
            if (pick(3) == 0)
                store.execute("DELETE FROM items WHERE id = ?", {item});
            break;
        case 8:
            if (!movements.empty()) {
                Row row = movements.front();
                row["quantity"] = quantities[pick(7)];
                store.applyServerRow("stock_movements", row);
            }
            break;
        default:
            if (movements.empty())
                break;
            if (pick(2))
                store.softDelete("stock_movements", movements.front()["id"]);
            else
                store.execute("DELETE FROM stock_movements WHERE id = ?", {movements.front()["id"]});
        }
        // Checked after each step and stopped at the first difference, so the reported step is the
        // one that caused it.
        ASSERT_EQ(kept(store), summedOverItems(store)) << "step " << step;
        sawOversized = sawOversized || kept(store).oversized > 0;
    }
    // These two guard against a run that passes without testing much: some item has to be tracked
    // at the end, and a holding must have been oversized on the way.
    EXPECT_GT(kept(store).tracked, 0);
    EXPECT_TRUE(sawOversized);
}

// Each field the figures depend on, changed alone, moves them at once.
TEST_F(StockFiguresTest, EachFieldOfAnItemMovesItsFigures) {
    LocalStore& store = temp.store();
    store.save("items", {{"id", "tea"}, {"name", "Tea"}, {"cost_price", "2.50"}, {"track_stock", 1}});
    move(store, "tea", "4");
    EXPECT_EQ(kept(store), (Figures{.value = 1000, .tracked = 1}));
    // Applied in this order, each on top of the one before. A level of 4 with 4 in stock is low,
    // while 3.9999, a single ten-thousandth less, is not. Turning tracking off clears the figures,
    // and turning it on brings back 4 * 300 = 1200.
    const struct {
        const char* column;
        SqlValue value;
        Figures expected;
    } changes[] = {
        {"cost_price", "3.00", {.value = 1200, .tracked = 1}},
        {"reorder_level", "4", {.value = 1200, .tracked = 1, .low = 1}},
        {"reorder_level", "3.9999", {.value = 1200, .tracked = 1}},
        {"track_stock", 0, {}},
        {"track_stock", 1, {.value = 1200, .tracked = 1}},
    };
    for (const auto& change : changes) {
        // Names just the id and one column; the expected figures rely on save leaving the other
        // columns as they were.
        store.save("items", {{"id", "tea"}, {change.column, change.value}});
        EXPECT_EQ(kept(store), change.expected) << change.column << " " << change.value.dump();
    }
    store.execute("DELETE FROM stock_movements");
    // With no movements the quantity is 0 and the active item counts as out; made inactive below,
    // it stays tracked but is no longer out.
    EXPECT_EQ(kept(store), (Figures{.tracked = 1, .out = 1}));
    store.save("items", {{"id", "tea"}, {"is_active", 0}});
    EXPECT_EQ(kept(store), (Figures{.tracked = 1}));
    store.softDelete("items", "tea");
    EXPECT_EQ(kept(store), Figures{});
}

// 999,999,999 of an item at 999,999,999,999.99 may be held, but is worth more than a
// 64-bit count of hundredths holds: it is counted apart until it is gone.
TEST_F(StockFiguresTest, AHoldingTooLargeToValueIsCountedApart) {
    LocalStore& store = temp.store();
    store.save("items", {{"id", "gold"}, {"name", "Gold"}, {"cost_price", "999999999999.99"}, {"track_stock", 1}});
    store.save("items", {{"id", "tea"}, {"name", "Tea"}, {"cost_price", "2.50"}, {"track_stock", 1}});
    move(store, "tea", "2");
    move(store, "gold", "1");
    EXPECT_EQ(kept(store), (Figures{.value = 99'999'999'999'999 + 500, .tracked = 2}));
    move(store, "gold", "999999998");
    // When gold passes the limit, the 99,999,999,999,999 it had added must be taken off again,
    // leaving the 500 of the tea.
    EXPECT_EQ(kept(store), (Figures{.value = 500, .oversized = 1, .tracked = 2}));
    EXPECT_EQ(kept(store), summedOverItems(store));

    store.execute("DELETE FROM stock_movements WHERE item_id = 'gold'");
    EXPECT_EQ(kept(store), (Figures{.value = 500, .tracked = 2, .out = 1}));
}

TEST_F(StockFiguresTest, AFileWithoutTheFiguresGetsThemAtOpen) {
    temp.store().save("items", {{"id", "tea"}, {"name", "Tea"}, {"cost_price", "2.50"}, {"reorder_level", "20"},
                                {"track_stock", 1}});
    temp.store().save("items", {{"id", "salt"}, {"name", "Salt"}, {"track_stock", 1}});
    move(temp.store(), "tea", "12.5");
    const Figures before = kept(temp.store());
    // 250 * 12.5 = 3125. Tea is low at 12.5 of 20, and salt, without movements, is out.
    EXPECT_EQ(before, (Figures{.value = 3125, .tracked = 2, .low = 1, .out = 1}));
    EXPECT_EQ(before, summedOverItems(temp.store()));
    // The store of the fixture must not be used after this; the rest works on the reopened file.
    temp.db().close();
    {
        // The inner scope closes this connection before the file is opened again. Dropping the
        // table leaves a file that has the items and movements but no totals.
        SqliteConnection raw(temp.path());
        raw.exec("DROP TABLE stock_figures");
    }
    auto reopened = AppDatabase::file(temp.path());
    LocalStore store(*reopened);
    EXPECT_EQ(kept(store), before);
    // A rebuilt table has to follow later changes too, not just be right at the moment of opening.
    move(store, "tea", "1");
    EXPECT_EQ(kept(store), summedOverItems(store));
}

} // namespace
