/*
 * Checks that the kept numbers of pending and rejected records match a row-by-row count over every
 * synced table. A random run saves, pulls, restates and deletes rows in three tables and compares
 * both numbers after each step. A second test drops the two count tables from a closed file and
 * expects them to be right once the file is opened again.
 */
#include "core/database/pending_counts.h"

#include "core/database/sqlite_connection.h"
#include "core/database/sync_tables.h"
#include "core/sync/rejected_records.h"

#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The count as it was taken before it was kept: every synced table, row by row.
std::int64_t countedRowByRow(LocalStore& store, const std::string& state = "pending") {
    std::int64_t total = 0;
    for (const auto& table : SyncTables::all())
        total += store.query("SELECT COUNT(*) AS c FROM " + table + " WHERE sync_state = ?", {state})
                     .front()["c"]
                     .get<std::int64_t>();
    return total;
}

TEST(PendingCountsTest, TheKeptCountFollowsEveryChangeOfState) {
    TempDatabase temp;
    LocalStore& store = temp.store();
    std::mt19937 random(7);
    const auto pick = [&](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); };
    const char* tables[] = {"contacts", "items", "journal_entries"};
    const char* states[] = {"pending", "synced", "rejected"};
    for (int step = 0; step < 300; ++step) {
        const std::string table = tables[pick(3)];
        const Rows some = store.query("SELECT id FROM " + table + " ORDER BY random() LIMIT 1");
        // A null id is made only when the table is empty, and then the switch takes case 0, which
        // does not use it.
        const SqlValue id = some.empty() ? SqlValue() : some.front()["id"];
        switch (some.empty() ? 0 : pick(5)) {
        case 0:
            store.save(table, {{"name", "N"}, {"entry_number", "JE"}, {"entry_date", "2025-01-01"}});
            break;
        // The new state may be the one the row already has, and pending set to pending must not be
        // counted twice.
        case 1:
            // What the sync engine does to a pushed or refused row.
            store.execute("UPDATE " + table + " SET sync_state = ? WHERE id = ?", {states[pick(3)], id});
            break;
        case 2:
            store.applyServerRow(table, {{"id", LocalStore::newId()},
                                         {"version", 1},
                                         {"created_at", "t"},
                                         {"updated_at", "t"},
                                         {"name", "Pulled"},
                                         {"entry_number", "JE"},
                                         {"entry_date", "2025-01-01"}});
            break;
        case 3:
            if (table != "journal_entries")
                store.softDelete(table, id.get<std::string>());
            break;
        default:
            // Removes the row whatever its state, so the count for that state has to fall by one,
            // or neither count if the row was synced.
            store.execute("DELETE FROM " + table + " WHERE id = ?", {id});
        }
        ASSERT_EQ(store.pendingCount(), countedRowByRow(store)) << "step " << step;
        ASSERT_EQ(RejectedRecords::count(store), countedRowByRow(store, "rejected")) << "step " << step;
    }
    // Equal counts prove little if both stay at zero, so the run must end with some of each.
    EXPECT_GT(store.pendingCount(), 0);
    EXPECT_GT(RejectedRecords::count(store), 0);
}

TEST(PendingCountsTest, AFileWithoutTheCountsGetsThemAtOpen) {
    TempDatabase temp;
    temp.store().save("contacts", {{"name", "A"}});
    temp.store().save("contacts", {{"name", "B"}});
    temp.store().execute("UPDATE contacts SET sync_state = 'synced' WHERE name = 'B'");
    temp.db().close();
    {
        SqliteConnection raw(temp.path());
        // No sync_state is given, so the column's default applies, and the total below counts this
        // row as pending.
        raw.exec("INSERT INTO items (id, created_at, updated_at, name) VALUES ('i', 't', 't', 'Widget')");
        raw.exec("UPDATE contacts SET sync_state = 'rejected' WHERE name = 'B'");
        raw.exec("DROP TABLE pending_counts");
        raw.exec("DROP TABLE rejected_counts");
    }
    auto reopened = AppDatabase::file(temp.path());
    LocalStore store(*reopened);
    // A and Widget are pending; B went from synced to rejected.
    EXPECT_EQ(store.pendingCount(), 2);
    EXPECT_EQ(RejectedRecords::count(store), 1);
}

} // namespace
