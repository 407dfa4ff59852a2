#include "core/database/stock_figures.h"

#include "core/accounting/sql_amount.h"
#include "core/database/derived_table.h"

namespace {

// Values from 10^15 hundredths on are past any amount the books take; such a holding is
// counted apart, so the sum of the others can never leave the 64-bit range.
constexpr const char* kValueBound = "1000000000000000";

// One row for the item `item` (a row alias, NEW or OLD) when `tail` (its FROM and WHERE)
// selects it: its cost in hundredths, `quantity` on hand and its reorder level in
// ten-thousandths, and whether it is active.
std::string holdingOf(const std::string& item, const std::string& quantity, const std::string& tail) {
    return "SELECT COALESCE(" + sql_amount::hundredths(item + ".cost_price") + ", 0) AS cost, " + quantity +
           " AS quantity, COALESCE(" + sql_amount::tenThousandths(item + ".reorder_level") + ", 0) AS reorder, " +
           item + ".is_active AS active" + tail;
}

// What a holding adds to the figures: its value in hundredths, rounded half away from zero
// as `Money::timesQty` rounds it (the whole units of the quantity are multiplied apart, so
// no step overflows before the value itself does), or 0 and one oversized holding; one
// tracked item; and whether it is low or out of stock (out counts active items only).
// `limit` ends each step: " LIMIT 1" for the holding of one item, which keeps SQLite
// from copying every step's expressions into each place the next step names them.
std::string figuresOf(const std::string& holding, const std::string& limit = "") {
    const std::string fraction = "h.cost * (h.quantity % 10000)";
    const std::string valued = "SELECT h.cost * (h.quantity / 10000) + (" + fraction + " + CASE WHEN " + fraction +
                               " < 0 THEN -5000 ELSE 5000 END) / 10000 AS value, h.quantity, h.reorder, h.active "
                               "FROM (" + holding + limit + ") AS h" + limit;
    const std::string fits = std::string("(typeof(v.value) = 'integer' AND v.value > -") + kValueBound +
                             " AND v.value < " + kValueBound + ")";
    return "SELECT CASE WHEN " + fits + " THEN v.value ELSE 0 END AS value, NOT " + fits +
           " AS oversized, 1 AS tracked, (v.quantity > 0 AND v.reorder > 0 AND v.quantity <= v.reorder) AS low, "
           "(v.quantity <= 0 AND v.active = 1) AS out FROM (" + valued + ") AS v" + limit;
}

std::string counted(const std::string& item) {
    return item + ".deleted_at IS NULL AND " + item + ".track_stock = 1";
}

// Adds (sign "+") or takes back (sign "-") the figures of the holding of one item.
std::string changeBy(const std::string& sign, const std::string& holding) {
    const auto column = [&](const std::string& name) { return "stock_figures." + name + " " + sign + " f." + name; };
    return "UPDATE stock_figures SET value = " + sql_amount::checkedSum("stock_figures.value", sign + " f.value") +
           ", oversized = " + column("oversized") + ", tracked = " + column("tracked") + ", low = " + column("low") +
           ", out = " + column("out") + " FROM (" + figuresOf(holding, " LIMIT 1") + ") AS f;";
}

// The item row `item` (NEW or OLD) of a trigger on the items, with what is on hand of it.
std::string itemRow(const std::string& sign, const std::string& item) {
    const std::string onHand = "COALESCE((SELECT quantity FROM stock_on_hand WHERE item_id = " + item + ".id), 0)";
    return changeBy(sign, holdingOf(item, onHand, " WHERE " + counted(item)));
}

// The live tracked item that `onHand` (NEW or OLD of a trigger on stock_on_hand) counts,
// with `quantity` of it on hand.
std::string stockRow(const std::string& sign, const std::string& onHand, const std::string& quantity) {
    return changeBy(sign, holdingOf("i", quantity,
                                    " FROM items i WHERE i.id = " + onHand + ".item_id AND " + counted("i")));
}

DerivedTable declare() {
    DerivedTable figures{
        .name = StockFigures::table,
        .createStatement = "CREATE TABLE stock_figures (id INTEGER PRIMARY KEY CHECK (id = 1), "
                           "value INTEGER NOT NULL, oversized INTEGER NOT NULL, tracked INTEGER NOT NULL, "
                           "low INTEGER NOT NULL, out INTEGER NOT NULL)",
        .fillStatement = "INSERT INTO stock_figures (id, value, oversized, tracked, low, out) SELECT 1, "
                         "COALESCE(SUM(f.value), 0), COALESCE(SUM(f.oversized), 0), COUNT(*), "
                         "COALESCE(SUM(f.low), 0), COALESCE(SUM(f.out), 0) FROM (" +
                         figuresOf(holdingOf("i", "COALESCE(s.quantity, 0)",
                                             " FROM items i LEFT JOIN stock_on_hand s ON s.item_id = i.id WHERE " +
                                                 counted("i"))) +
                         ") AS f"};
    figures.addTrigger("stock_figures_item_insert", "AFTER INSERT ON items", itemRow("+", "NEW"));
    figures.addTrigger("stock_figures_item_delete", "AFTER DELETE ON items", itemRow("-", "OLD"));
    figures.addTrigger(
        "stock_figures_item_update",
        "AFTER UPDATE ON items WHEN OLD.id IS NOT NEW.id OR OLD.cost_price IS NOT NEW.cost_price "
        "OR OLD.reorder_level IS NOT NEW.reorder_level OR OLD.track_stock IS NOT NEW.track_stock "
        "OR OLD.is_active IS NOT NEW.is_active OR (OLD.deleted_at IS NULL) IS NOT (NEW.deleted_at IS NULL)",
        itemRow("-", "OLD") + itemRow("+", "NEW"));
    // An on-hand row goes only once its item has no movement left, so with nothing on hand:
    // that changes no figure.
    figures.addTrigger("stock_figures_on_hand_insert", "AFTER INSERT ON stock_on_hand",
                       stockRow("-", "NEW", "0") + stockRow("+", "NEW", "NEW.quantity"));
    figures.addTrigger("stock_figures_on_hand_update",
                       "AFTER UPDATE ON stock_on_hand WHEN OLD.quantity IS NOT NEW.quantity",
                       stockRow("-", "OLD", "OLD.quantity") + stockRow("+", "NEW", "NEW.quantity"));
    return figures;
}

} // namespace

void StockFigures::ensure(SqliteConnection& connection) {
    static const DerivedTable figures = declare();
    figures.ensure(connection);
}
