/*
 * Pins down how the row store writes, reads and exchanges rows with the server, using a temporary
 * database for each fixture test. A save fills in id, time stamps and sync state and can leave an
 * audit record; soft deletion marks a row and makes it pending, while a server row is stored as
 * synced and unaudited. The tests often look at the audit log as well as the table, as that shows
 * whether a refused write left traces. The static tests at the end cover ids and time stamps,
 * which need no database.
 */
#include "core/database/database_exception.h"
#include "core/database/local_store.h"
#include "core/utils/app_exception.h"

#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include <sys/wait.h>
#include <unistd.h>

namespace {

class LocalStoreTest : public ::testing::Test {
protected:
    LocalStore& store() { return temp.store(); }

    // Read in id order, so records[0] is the first one written and back() the latest.
    Rows audit() { return store().query("SELECT * FROM audit_logs ORDER BY id"); }

    TempDatabase temp;
};

// The row that comes back is the stored one, with values the caller never gave: the type
// "customer" and version 0 were not passed in.
TEST_F(LocalStoreTest, SaveOfNewRowFillsTheBookkeeping) {
    const Row saved = store().save("contacts", {{"name", "Acme"}}, {.userId = "u1"});
    const std::string id = saved["id"];
    // The form of a random UUID: the third group starts with the version digit 4, the fourth with
    // 8, 9, a or b for the variant.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
    EXPECT_EQ(saved["created_at"], saved["updated_at"]);
    EXPECT_EQ(saved["version"], 0);
    EXPECT_EQ(saved["change_seq"], 0);
    EXPECT_EQ(saved["sync_state"], "pending");
    EXPECT_TRUE(saved["sync_error"].is_null());
    EXPECT_EQ(saved["type"], "customer");

    const Rows records = audit();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["event"], "create");
    EXPECT_EQ(records[0]["entity"], "contacts");
    EXPECT_EQ(records[0]["entity_id"], id);
    EXPECT_EQ(records[0]["user_id"], "u1");
    EXPECT_TRUE(records[0]["details"].is_null());
}

TEST_F(LocalStoreTest, SaveIgnoresForeignAndProtectedKeys) {
    // A key without a column is dropped without an error, and the sync fields are the store's own:
    // the caller's "synced" and 9 give way to "pending" and 0.
    const Row saved = store().save("contacts", {{"name", "Acme"},
                                                {"no_such_column", 1},
                                                {"sync_state", "synced"},
                                                {"sync_error", "x"},
                                                {"change_seq", 9}});
    EXPECT_FALSE(saved.contains("no_such_column"));
    EXPECT_EQ(saved["sync_state"], "pending");
    EXPECT_TRUE(saved["sync_error"].is_null());
    EXPECT_EQ(saved["change_seq"], 0);

    // The id of a stored row turns the save into an update. Version and creation time are ignored
    // then, so an edit cannot pass itself off as a newer server version.
    const Row updated =
        store().save("contacts", {{"id", saved["id"]}, {"name", "Acme Ltd"}, {"version", 5}, {"created_at", "x"}});
    EXPECT_EQ(updated["name"], "Acme Ltd");
    EXPECT_EQ(updated["version"], 0);
    EXPECT_EQ(updated["created_at"], saved["created_at"]);
    EXPECT_EQ(audit().back()["event"], "update");
}

TEST_F(LocalStoreTest, SaveOfRejectedRowMakesItPendingAgain) {
    const Row saved = store().save("contacts", {{"name", "Acme"}});
    // Written with plain SQL because save does not accept these two columns from its caller.
    store().execute("UPDATE contacts SET sync_state = 'rejected', sync_error = 'no' WHERE id = ?", {saved["id"]});
    // Only the email is passed, and the name must survive: a save changes the columns it is given
    // and keeps the others.
    const Row again = store().save("contacts", {{"id", saved["id"]}, {"email", "a@b.c"}});
    EXPECT_EQ(again["sync_state"], "pending");
    EXPECT_TRUE(again["sync_error"].is_null());
    EXPECT_EQ(again["name"], "Acme");
}

TEST_F(LocalStoreTest, SaveWithoutAuditConvertsFlagsAndLists) {
    const Row saved = store().save("bank_reconciliations",
                                   {{"bank_account_id", "b"},
                                    {"statement_date", "2026-01-31"},
                                    {"statement_balance", "10.00"},
                                    {"cleared_line_ids", {"a", "b"}}},
                                   {.audit = false});
    // A list is stored as JSON text and a flag as 1 or 0, so the row read back holds a string and
    // a number where the caller passed an array and a bool.
    EXPECT_EQ(saved["cleared_line_ids"], R"(["a","b"])");
    const Row item = store().save("items", {{"name", "Tea"}, {"track_stock", true}}, {.audit = false});
    EXPECT_EQ(item["track_stock"], 1);
    EXPECT_TRUE(audit().empty());
}

// Rows saved together come out as saved one by one would, in order, also past one
// statement's worth of values and where their columns differ; one that cannot be
// stored leaves none of them.
TEST_F(LocalStoreTest, InsertNewStoresEveryRowInOrderOrNone) {
    Rows rows;
    for (int i = 0; i < 150; ++i)
        rows.push_back({{"name", "C" + std::to_string(i)}, {"is_active", i % 2 == 0}});
    // This row has its own id and an email but no is_active, so its columns differ from those of
    // its neighbours in the middle of the batch.
    rows[70] = {{"name", "Given"}, {"id", "given-id"}, {"email", "g@example.com"}};
    store().insertNew("contacts", rows);

    // rowid order shows the order of insertion without relying on names or time stamps.
    const Rows stored = store().query("SELECT * FROM contacts ORDER BY rowid");
    ASSERT_EQ(stored.size(), 150u);
    for (int i = 0; i < 150; ++i) {
        SCOPED_TRACE(i);
        const Row& row = stored[static_cast<std::size_t>(i)];
        EXPECT_EQ(row["name"], i == 70 ? "Given" : "C" + std::to_string(i));
        // Even rows were saved as active. Row 70 left the flag out and gets 1 from the default.
        EXPECT_EQ(row["is_active"], i == 70 || i % 2 == 0 ? 1 : 0);
        EXPECT_EQ(row["sync_state"], "pending");
        EXPECT_EQ(row["version"], 0);
        // The whole batch shares one time stamp.
        EXPECT_EQ(row["created_at"], stored[0]["updated_at"]);
        EXPECT_EQ(row["type"], "customer");
    }
    EXPECT_EQ(stored[70]["id"], "given-id");
    EXPECT_EQ(stored[70]["email"], "g@example.com");
    EXPECT_EQ(LocalStore::newId().size(), stored[0]["id"].get<std::string>().size());
    // Unlike save with its default options, insertNew writes no audit records.
    EXPECT_TRUE(audit().empty());

    // The clash sits in the last of 120 rows, so the 119 good ones before it have to be undone for
    // the count to stay at 150.
    Rows clash(120, Row{{"name", "New"}});
    clash.back() = {{"name", "Clash"}, {"id", "given-id"}};
    EXPECT_THROW(store().insertNew("contacts", clash), DatabaseException);
    EXPECT_EQ(store().query("SELECT COUNT(*) AS n FROM contacts").at(0)["n"], 150);
}

TEST_F(LocalStoreTest, SaveOfSoftDeletedIdUpdatesItAndKeepsItDeleted) {
    const Row saved = store().save("contacts", {{"name", "Acme"}});
    store().softDelete("contacts", saved["id"]);
    // Save finds the row although it is deleted; otherwise it would try to insert the same id
    // again. Since deleted_at is not among the keys, the mark stays.
    const Row still = store().save("contacts", {{"id", saved["id"]}, {"name", "B"}});
    EXPECT_FALSE(still["deleted_at"].is_null());
    EXPECT_EQ(still["name"], "B");
    // An explicit null is a value to store, unlike a missing key, and so brings the row back.
    const Row revived = store().save("contacts", {{"id", saved["id"]}, {"deleted_at", nullptr}});
    EXPECT_TRUE(revived["deleted_at"].is_null());
    EXPECT_EQ(store().query("SELECT COUNT(*) AS n FROM contacts").at(0)["n"], 1);
}

TEST_F(LocalStoreTest, NullForNotNullColumnFailsAndWritesNothing) {
    // A column left out takes its default, here "draft". An explicit null below is passed on as it
    // is and breaks the NOT NULL rule instead of falling back to that default.
    const Row doc = store().save("documents", {{"doc_type", "invoice"}, {"number", "1"}, {"issue_date", "2026-01-01"}});
    EXPECT_EQ(doc["status"], "draft");
    EXPECT_THROW(store().save("documents",
                              {{"doc_type", "invoice"}, {"number", "2"}, {"issue_date", "2026-01-01"}, {"status", nullptr}}),
                 DatabaseException);
    EXPECT_THROW(store().save("documents", {{"doc_type", "invoice"}}), DatabaseException);
    EXPECT_EQ(store().list("documents").size(), 1u);
    // The one record belongs to the successful save, so neither failed save left an audit entry.
    EXPECT_EQ(audit().size(), 1u);
}

TEST_F(LocalStoreTest, SaveRefusesNonTextIdsAndUnknownTables) {
    EXPECT_THROW(store().save("contacts", {{"id", 5}, {"name", "x"}}), TypeError);
    // A table name cannot be bound as an SQL parameter, so text that is no known name has to be
    // refused before it becomes part of a statement.
    EXPECT_THROW(store().save("contacts; DROP TABLE items", {{"name", "x"}}), std::invalid_argument);
    EXPECT_THROW(store().save("app_meta", {{"meta_key", "k"}}), DatabaseException);
    EXPECT_TRUE(store().list("contacts").empty());
}

TEST_F(LocalStoreTest, SoftDeleteMarksRowsAndRefusesTheLedger) {
    // Both ledger tables refuse by name before looking for a row: "x" does not exist, yet the
    // error is the ledger one and nothing is logged.
    for (const auto* table : {"journal_entries", "journal_lines"}) {
        try {
            store().softDelete(table, "x");
            FAIL() << table;
        } catch (const StateError& e) {
            EXPECT_STREQ(e.what(), "Ledger records cannot be deleted. Post a reversing entry instead.");
        }
    }
    EXPECT_TRUE(audit().empty());

    const Row saved = store().save("contacts", {{"name", "Acme"}}, {.audit = false});
    store().execute("UPDATE contacts SET sync_state = 'rejected', sync_error = 'why' WHERE id = ?", {saved["id"]});
    store().softDelete("contacts", saved["id"], "u2");
    // The third argument makes find return deleted rows too; without it the row is no longer seen,
    // as the check further down shows.
    const Row deleted = *store().find("contacts", saved["id"], true);
    EXPECT_EQ(deleted["deleted_at"], deleted["updated_at"]);
    EXPECT_EQ(deleted["sync_state"], "pending");
    // A soft delete makes the row pending again but leaves the old error text, whereas a save
    // clears it.
    EXPECT_EQ(deleted["sync_error"], "why");
    EXPECT_FALSE(store().find("contacts", saved["id"]).has_value());
    EXPECT_TRUE(store().list("contacts").empty());

    // Deleting an unknown id is no error and is still logged. The contact was saved without audit,
    // so the two records are the two deletions.
    store().softDelete("contacts", "no-such-id");
    const Rows records = audit();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["event"], "delete");
    EXPECT_EQ(records[0]["user_id"], "u2");
    EXPECT_EQ(records[1]["entity_id"], "no-such-id");
}

TEST_F(LocalStoreTest, ListFiltersOrdersAndLimits) {
    for (const auto* name : {"C", "A", "B"})
        store().save("contacts", {{"name", name}});
    // Without an order the row saved first comes first, although its name sorts last.
    EXPECT_EQ(store().list("contacts").front()["name"], "C");
    // The filter leaves C and A, sorting puts A first and the limit then cuts C; a limit applied
    // before the sort would have returned C.
    const Rows sorted = store().list("contacts", {.where = "name <> ?", .args = {"B"}, .orderBy = "name", .limit = 1});
    ASSERT_EQ(sorted.size(), 1u);
    EXPECT_EQ(sorted[0]["name"], "A");
}

TEST_F(LocalStoreTest, MetaReadsAbsentAndNullAsNothing) {
    EXPECT_FALSE(store().getMeta("mode"));
    store().setMeta("mode", "offline");
    EXPECT_EQ(store().getMeta("mode"), "offline");
    store().setMeta("mode", "online");
    EXPECT_EQ(store().getMeta("mode"), "online");
    // Setting nothing reads back the same as a key that was never set.
    store().setMeta("mode", std::nullopt);
    EXPECT_FALSE(store().getMeta("mode"));
}

TEST_F(LocalStoreTest, PendingCountCountsDeletedButNotRejected) {
    const Row a = store().save("contacts", {{"name", "A"}});
    const Row b = store().save("items", {{"name", "B"}});
    store().save("journal_entries", {{"entry_number", "JE-1"}, {"entry_date", "2026-01-01"}});
    store().softDelete("contacts", a["id"]);
    store().execute("UPDATE items SET sync_state = 'rejected' WHERE id = ?", {b["id"]});
    // The deleted contact and the journal entry count, as a deletion still has to reach the
    // server. The rejected item does not.
    EXPECT_EQ(store().pendingCount(), 2);
    EXPECT_EQ(store().pending("contacts").size(), 1u);
}

// A time stamp without microseconds is the start of its millisecond, not after it.
TEST_F(LocalStoreTest, PendingRowsComeOldestFirstWithinAMillisecond) {
    // Compared as plain text, "…123Z" would come after "…123001Z", because Z sorts above the
    // digits. The stamps are saved out of order so that insertion order cannot give the right
    // answer by chance.
    const char* stamps[] = {"2026-12-18T01:50:00.124Z", "2026-12-18T01:50:00.123456Z",
                            "2026-12-18T01:50:00.123Z", "2026-12-18T01:50:00.123001Z"};
    for (const char* stamp : stamps)
        store().save("contacts", {{"name", stamp}, {"created_at", stamp}});
    std::vector<std::string> order;
    for (const Row& row : store().pending("contacts"))
        order.push_back(row["name"].get<std::string>());
    EXPECT_EQ(order, (std::vector<std::string>{"2026-12-18T01:50:00.123Z", "2026-12-18T01:50:00.123001Z",
                                               "2026-12-18T01:50:00.123456Z", "2026-12-18T01:50:00.124Z"}));
}

TEST_F(LocalStoreTest, ToWireParsesJsonColumnsAndDropsLocalState) {
    const Row rec = store().save("bank_reconciliations", {{"bank_account_id", "b"},
                                                         {"statement_date", "2026-01-31"},
                                                         {"statement_balance", "10.00"},
                                                         {"cleared_line_ids", {"l1", "l2"}}});
    // The stored JSON text becomes an array again for the server, and the columns that only
    // describe the local sync state are left out, while the version goes along.
    const Row wire = store().toWire("bank_reconciliations", rec);
    EXPECT_EQ(wire["cleared_line_ids"], Row::array({"l1", "l2"}));
    for (const auto* key : {"sync_state", "sync_error", "change_seq"})
        EXPECT_FALSE(wire.contains(key)) << key;
    EXPECT_EQ(wire["version"], 0);

    // Conversion goes by column and not by content: a note that happens to read like JSON must
    // stay text.
    const Row contact = store().save("contacts", {{"name", "A"}, {"notes", "[1]"}});
    EXPECT_EQ(store().toWire("contacts", contact)["notes"], "[1]");

    Row broken = rec;
    // Broken JSON has to surface as an error rather than be sent to the server as text or as an
    // empty list.
    broken["cleared_line_ids"] = "[not json";
    EXPECT_THROW(store().toWire("bank_reconciliations", broken), nlohmann::json::parse_error);
}

TEST_F(LocalStoreTest, ApplyServerRowStoresSyncedAndKeepsMissingColumns) {
    const Row local = store().save("contacts", {{"name", "Acme"}, {"email", "keep@me"}});
    // Version and change_seq are taken from the server here, the very fields a local save ignores.
    // The sync state is still set by the store, whatever the row says.
    store().applyServerRow("contacts", {{"id", local["id"]},
                                        {"name", "Acme (server)"},
                                        {"version", 4},
                                        {"change_seq", 17},
                                        {"sync_state", "pending"},
                                        {"unknown", "dropped"}});
    const Row stored = *store().find("contacts", local["id"]);
    EXPECT_EQ(stored["name"], "Acme (server)");
    // The server row had no email, so the local one is kept and not blanked.
    EXPECT_EQ(stored["email"], "keep@me");
    EXPECT_EQ(stored["version"], 4);
    EXPECT_EQ(stored["change_seq"], 17);
    EXPECT_EQ(stored["sync_state"], "synced");

    // An unknown id inserts a new row, and one that arrives deleted is stored with its mark, so
    // that find hides it unless asked for deleted rows.
    store().applyServerRow("bank_reconciliations", {{"id", "r1"},
                                                    {"created_at", "t"},
                                                    {"updated_at", "t"},
                                                    {"deleted_at", "t"},
                                                    {"bank_account_id", "b"},
                                                    {"statement_date", "d"},
                                                    {"statement_balance", "1"},
                                                    {"cleared_line_ids", {"x"}}});
    const Row rec = *store().find("bank_reconciliations", "r1", true);
    EXPECT_EQ(rec["cleared_line_ids"], R"(["x"])");
    EXPECT_FALSE(store().find("bank_reconciliations", "r1"));
    // Only the local save was logged; rows from the server leave no audit record.
    EXPECT_EQ(audit().size(), 1u);
    EXPECT_THROW(store().applyServerRow("contacts", {{"name", "no id"}}), TypeError);
}

TEST_F(LocalStoreTest, FailedSaveInsideTransactionLeavesTheOuterWork) {
    temp.db().transaction([&] {
        store().save("contacts", {{"name", "kept"}});
        // The failure is caught inside the outer transaction, so that one can go on and commit.
        // Only the failed save is undone: one row and one audit record remain.
        EXPECT_THROW(store().save("contacts", {{"name", nullptr}}), DatabaseException);
    });
    EXPECT_EQ(store().list("contacts").size(), 1u);
    EXPECT_EQ(audit().size(), 1u);
}

// Ids come from a pool of random bytes refilled as it runs out: across several
// refills every id is a well-formed random id, and no two are alike.
TEST(LocalStoreStatic, NewIdsAreDistinctRandomIdsAcrossRefillsOfThePool) {
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> ids;
    for (int i = 0; i < 1000; ++i) {
        const std::string id = LocalStore::newId();
        EXPECT_TRUE(std::regex_match(id, form)) << id;
        ids.insert(id);
    }
    // The set drops repeats, so a size of 1000 means that no id came twice.
    EXPECT_EQ(ids.size(), 1000u);
}

// A forked child must not repeat the ids its parent's pool still holds.
TEST(LocalStoreStatic, AForkedChildDrawsOtherIdsThanItsParent) {
    // Fills the pool before the fork. Otherwise parent and child would each fill their own
    // afterwards, and the test would pass without checking anything.
    LocalStore::newId();
    int pipe[2];
    // The local array hides the function of the same name, hence the leading colons.
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string id = LocalStore::newId();
        // _exit ends the child at once, without flushing buffers copied from the parent or running
        // its exit handlers, and keeps it from going on with the remaining tests.
        _exit(write(pipe[1], id.data(), id.size()) == static_cast<ssize_t>(id.size()) ? 0 : 1);
    }
    // The parent gives up its write end first. If the child died before writing, read would
    // otherwise wait forever for data instead of seeing the end of the pipe.
    close(pipe[1]);
    // An id is 36 characters long: 32 hex digits and 4 hyphens.
    std::string fromChild(36, '\0');
    EXPECT_EQ(read(pipe[0], fromChild.data(), fromChild.size()), 36);
    close(pipe[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // This is the parent's first draw since the fork, the very id a child working from an
    // unchanged copy of the pool would have produced.
    EXPECT_NE(fromChild, LocalStore::newId());
}

TEST(LocalStoreStatic, NowIsoIsUtcWithMillisecondsAndOptionalMicroseconds) {
    const std::regex form(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}(\d{3})?Z)");
    for (int i = 0; i < 20; ++i) {
        const std::string now = LocalStore::nowIso();
        EXPECT_TRUE(std::regex_match(now, form)) << now;
        // With microseconds the stamp has 27 characters, and positions 23 to 25 hold the three
        // extra digits. They must not be "000", since a whole millisecond is written in the short
        // form of 24.
        if (now.size() == 27) {
            EXPECT_NE(now.substr(23, 3), "000") << now;
        }
    }
    EXPECT_NE(LocalStore::newId(), LocalStore::newId());
}

} // namespace
