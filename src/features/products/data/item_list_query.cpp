/*
 * Reads the products screen's items, stock levels and totals from the local store. Items and
 * levels go through one paged query that differs in its columns and an extra condition, while the
 * totals come ready-made from `stock_figures`.
 */
#include "features/products/data/item_list_query.h"

#include "core/accounting/sql_amount.h"
#include "core/database/local_store.h"
#include "core/database/name_order.h"
#include "core/database/text_search.h"

namespace {

constexpr const char* kOnHand = "COALESCE(s.quantity, 0)";

// `columns` and `condition` go into the SQL as they stand, so callers pass fixed text, and a
// condition has to begin with " AND". The left join keeps items that have no stock row; their
// quantity reads as 0.
Rows page(LocalStore& store, const std::string& columns, const std::string& condition, const QString& search,
          const Row* after, int limit) {
    std::string sql = "SELECT " + columns + ", " + kOnHand +
                      " AS on_hand FROM items i LEFT JOIN stock_on_hand s ON s.item_id = i.id "
                      "WHERE i.deleted_at IS NULL AND i.is_active = 1" + condition;
    SqlArgs args;
    addTextSearch(sql, args, "i.name || ' ' || COALESCE(i.sku, '')", search.toStdString());
    addNamePage(sql, args, "i", after, limit);
    return store.query(sql, args);
}

} // namespace

Rows ItemListQuery::items(LocalStore& store, const QString& search, const Row* after, int limit) {
    return page(store, "i.id, i.name, i.kind, i.sku, i.unit_price, i.cost_price, i.track_stock, i.unit, i.reorder_level",
                "", search, after, limit);
}

std::vector<StockLevel> ItemListQuery::levels(LocalStore& store, const QString& search, const StockLevel* after,
                                              int limit) {
    // A level keeps its whole row in `item`, so the last level of one page can mark where the next
    // begins.
    const Rows rows = page(store, "i.id, i.name, i.unit, i.cost_price, i.reorder_level", " AND i.track_stock = 1",
                           search, after ? &after->item : nullptr, limit);
    std::vector<StockLevel> levels;
    levels.reserve(rows.size());
    // `on_hand` is a whole number of ten-thousandths, so 25000 means 2.5; the cost and reorder
    // level are parsed instead.
    for (const Row& row : rows)
        levels.push_back({row, Qty(row["on_hand"].get<std::int64_t>()), Money::parse(row["cost_price"]),
                          Qty::parse(row["reorder_level"])});
    return levels;
}

// A holding too large to value makes the whole stock value one that cannot be shown.
StockStats ItemListQuery::stats(LocalStore& store) {
    const Row row = store.query("SELECT value, oversized, tracked, low, out FROM stock_figures").front();
    // Checked first, so one oversized holding withholds the counts as well as the value.
    if (sql_amount::summedCount(row["oversized"]) > 0)
        throw FormatException(decimal_text::tooLarge);
    const auto count = [&](const char* column) { return static_cast<int>(sql_amount::summedCount(row[column])); };
    return {sql_amount::summed(row["value"]), count("tracked"), count("low"), count("out")};
}

// Inactive items count here, unlike in `page`.
bool ItemListQuery::any(LocalStore& store) {
    return !store.query("SELECT 1 FROM items WHERE deleted_at IS NULL LIMIT 1").empty();
}
