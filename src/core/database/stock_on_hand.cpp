#include "core/database/stock_on_hand.h"

#include "core/accounting/sql_amount.h"
#include "core/database/derived_table.h"

namespace {

// A stored quantity as whole ten-thousandths, exactly as a sum over the movements reads it.
std::string quantity(const std::string& column) {
    return "COALESCE(" + sql_amount::tenThousandths(column) + ", 0)";
}

// Adds (sign "+") or takes back (sign "-") the movement `movement` (NEW or OLD) when it is live.
std::string count(const std::string& movement, const std::string& sign) {
    return "INSERT INTO stock_on_hand (item_id, quantity, movements) SELECT " + movement + ".item_id, " + sign +
           quantity(movement + ".quantity") + ", " + sign + "1 WHERE " + movement +
           ".deleted_at IS NULL ON CONFLICT (item_id) DO UPDATE SET quantity = " +
           sql_amount::checkedSum("quantity", "excluded.quantity") + ", movements = movements + excluded.movements;";
}

// An item left with no live movement has no row, as it has no group in a sum over them.
std::string dropEmpty(const std::string& movement) {
    return "DELETE FROM stock_on_hand WHERE item_id = " + movement + ".item_id AND movements = 0;";
}

DerivedTable declare() {
    DerivedTable onHand{.name = StockOnHand::table,
                        .createStatement = "CREATE TABLE stock_on_hand (item_id TEXT NOT NULL PRIMARY KEY, "
                                           "quantity INTEGER NOT NULL, movements INTEGER NOT NULL) WITHOUT ROWID",
                        .fillStatement = "INSERT INTO stock_on_hand (item_id, quantity, movements) SELECT item_id, "
                                         "SUM(" +
                                         quantity("quantity") +
                                         "), COUNT(*) FROM stock_movements WHERE deleted_at IS NULL "
                                         "GROUP BY item_id"};
    onHand.addTrigger("stock_on_hand_insert", "AFTER INSERT ON stock_movements", count("NEW", "+"));
    onHand.addTrigger("stock_on_hand_delete", "AFTER DELETE ON stock_movements",
                      count("OLD", "-") + dropEmpty("OLD"));
    onHand.addTrigger(
        "stock_on_hand_update",
        "AFTER UPDATE ON stock_movements WHEN OLD.item_id IS NOT NEW.item_id "
        "OR OLD.quantity IS NOT NEW.quantity OR (OLD.deleted_at IS NULL) IS NOT (NEW.deleted_at IS NULL)",
        count("OLD", "-") + dropEmpty("OLD") + count("NEW", "+"));
    return onHand;
}

} // namespace

void StockOnHand::ensure(SqliteConnection& connection) {
    static const DerivedTable onHand = declare();
    onHand.ensure(connection);
}
