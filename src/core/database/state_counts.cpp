/*
 * Builds the SQL for a derived table that counts, per synced table, the rows in one sync state.
 * The fill statement takes the counts once, and three triggers per table then move them by one as
 * rows change; nothing is executed here.
 */
#include "core/database/state_counts.h"

#include "core/database/sync_tables.h"

DerivedTable StateCounts::declare(const std::string& name, const std::string& state) {
    const std::string inState = "sync_state = '" + state + "'";
    const auto bump = [&](const std::string& table, const std::string& by) {
        return "UPDATE " + name + " SET " + state + " = " + state + " + " + by + " WHERE table_name = '" + table +
               "';";
    };
    DerivedTable counts{.name = name,
                        .createStatement = "CREATE TABLE " + name + " (table_name TEXT NOT NULL PRIMARY KEY, " +
                                           state + " INTEGER NOT NULL) WITHOUT ROWID"};
    std::string fill;
    for (const auto& table : SyncTables::all()) {
        const std::string prefix = name + "_" + table;
        counts.addTrigger(prefix + "_insert", "AFTER INSERT ON " + table + " WHEN NEW." + inState,
                          bump(table, "1"));
        counts.addTrigger(prefix + "_delete", "AFTER DELETE ON " + table + " WHEN OLD." + inState,
                          bump(table, "-1"));
        // Compares whether the row was and is in the state: leaving it gives 1 against 0 and adds
        // -1, while a change between two other states gives 0 against 0 and fires nothing.
        counts.addTrigger(prefix + "_update",
                          "AFTER UPDATE OF sync_state ON " + table + " WHEN (OLD." + inState +
                              ") IS NOT (NEW." + inState + ")",
                          bump(table, "CASE WHEN NEW." + inState + " THEN 1 ELSE -1 END"));
        // COUNT(*) without GROUP BY gives a row even for an empty table; the triggers need it, as
        // they only update.
        fill += std::string(fill.empty() ? "" : " UNION ALL ") + "SELECT '" + table + "', COUNT(*) FROM " + table +
                " WHERE " + inState;
    }
    counts.fillStatement = "INSERT INTO " + name + " (table_name, " + state + ") " + fill;
    return counts;
}
