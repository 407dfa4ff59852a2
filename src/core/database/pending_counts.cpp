#include "core/database/pending_counts.h"

#include "core/database/derived_table.h"
#include "core/database/sync_tables.h"

namespace {

std::string bump(const std::string& table, const std::string& by) {
    return "UPDATE pending_counts SET pending = pending + " + by + " WHERE table_name = '" + table + "';";
}

DerivedTable declare() {
    DerivedTable counts{.name = PendingCounts::table,
                        .createStatement = "CREATE TABLE pending_counts (table_name TEXT NOT NULL PRIMARY KEY, "
                                           "pending INTEGER NOT NULL) WITHOUT ROWID"};
    std::string fill;
    const auto trigger = [&](const std::string& name, const std::string& event, const std::string& body) {
        counts.triggerNames.push_back(name);
        counts.triggerStatements.push_back("CREATE TRIGGER " + name + " " + event + " BEGIN " + body + " END");
    };
    for (const auto& table : SyncTables::all()) {
        const std::string prefix = "pending_counts_" + table;
        trigger(prefix + "_insert", "AFTER INSERT ON " + table + " WHEN NEW.sync_state = 'pending'",
                bump(table, "1"));
        trigger(prefix + "_delete", "AFTER DELETE ON " + table + " WHEN OLD.sync_state = 'pending'",
                bump(table, "-1"));
        trigger(prefix + "_update",
                "AFTER UPDATE OF sync_state ON " + table +
                    " WHEN (OLD.sync_state = 'pending') IS NOT (NEW.sync_state = 'pending')",
                bump(table, "CASE WHEN NEW.sync_state = 'pending' THEN 1 ELSE -1 END"));
        fill += std::string(fill.empty() ? "" : " UNION ALL ") + "SELECT '" + table +
                "', COUNT(*) FROM " + table + " WHERE sync_state = 'pending'";
    }
    counts.fillStatement = "INSERT INTO pending_counts (table_name, pending) " + fill;
    return counts;
}

} // namespace

void PendingCounts::ensure(SqliteConnection& connection) {
    static const DerivedTable counts = declare();
    counts.ensure(connection);
}
