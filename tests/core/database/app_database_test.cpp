/*
 * Exercises AppDatabase on real SQLite files in a temporary folder: creating and upgrading the
 * schema, nesting transactions, keeping the write-ahead log small and recovering when the disk is
 * full. Opening a file does its work late, so a failure to open appears at the first statement and
 * not in file(). Several tests prepare or inspect the file through a plain SqliteConnection, which
 * applies no schema, and close it before AppDatabase opens the same path. The last test compares
 * the list of synced tables with the declared schema.
 */
#include "core/database/app_database.h"
#include "core/database/database_exception.h"
#include "core/database/ledger_month_totals.h"
#include "core/database/ledger_totals.h"
#include "core/database/list_indexes.h"
#include "core/database/payments_on_account.h"
#include "core/database/pending_counts.h"
#include "core/database/rejected_counts.h"
#include "core/database/schema.h"
#include "core/database/stock_figures.h"
#include "core/database/stock_on_hand.h"
#include "core/database/sqlite_connection.h"
#include "core/database/sync_tables.h"
#include "support/file_size_limit.h"

#include <QTemporaryDir>
#include <sqlite3.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

class AppDatabaseTest : public ::testing::Test {
protected:
    std::string path() const { return dir.path().toStdString() + "/business.sqlite"; }

    // Names beginning with sqlite_ are left out because SQLite makes those itself, such as the
    // automatic indexes behind primary keys, and they are not in the declarations.
    static std::set<std::string> names(AppDatabase& db, const std::string& type) {
        std::set<std::string> result;
        for (const auto& row : db.query("SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE 'sqlite_%'",
                                        {type}))
            result.insert(row["name"].get<std::string>());
        return result;
    }

    static int userVersion(AppDatabase& db) { return db.query("PRAGMA user_version").front().front().get<int>(); }

    QTemporaryDir dir;
};

TEST_F(AppDatabaseTest, NewFileHasDeclaredTablesColumnsAndIndexes) {
    auto db = AppDatabase::file(path());
    EXPECT_EQ(userVersion(*db), 2);

    std::set<std::string> expectedTables;
    for (const auto& table : Schema::tables())
        expectedTables.insert(table.name);
    // The count is fixed on purpose: the set is built from the declarations, so without it a table
    // lost from them would go unnoticed.
    EXPECT_EQ(expectedTables.size(), 33u);
    // Beside the declared tables, only those the database derives by its own triggers.
    expectedTables.insert(LedgerTotals::table);
    expectedTables.insert(LedgerMonthTotals::table);
    expectedTables.insert(PendingCounts::table);
    expectedTables.insert(RejectedCounts::table);
    expectedTables.insert(StockOnHand::table);
    expectedTables.insert(StockFigures::table);
    expectedTables.insert(PaymentsOnAccount::table);
    EXPECT_EQ(names(*db, "table"), expectedTables);

    std::set<std::string> expectedIndexes;
    for (const auto& index : Schema::indexes())
        expectedIndexes.insert(index.name);
    EXPECT_EQ(expectedIndexes.size(), 10u);
    // Beside the declared indexes, only those the long lists read by.
    for (const auto& name : ListIndexes::names())
        expectedIndexes.insert(name);
    EXPECT_EQ(names(*db, "index"), expectedIndexes);

    for (const auto& table : Schema::tables()) {
        const Rows info = db->query("PRAGMA table_info(" + table.name + ")");
        ASSERT_EQ(info.size(), table.columns.size()) << table.name;
        for (std::size_t i = 0; i < info.size(); ++i) {
            EXPECT_EQ(info[i]["name"], table.columns[i].name) << table.name;
            EXPECT_EQ(info[i]["type"], table.columns[i].type) << table.name;
            // The declaration keeps its constraints as text, so the flag is found by searching it.
            // SQLite reports notnull as 0 for a primary key that does not say NOT NULL itself,
            // which agrees with this search.
            const bool notNull = table.columns[i].constraints.find("NOT NULL") != std::string::npos;
            EXPECT_EQ(info[i]["notnull"].get<int>(), notNull ? 1 : 0) << table.name << "." << info[i]["name"];
        }
    }
    EXPECT_TRUE(db->query("SELECT * FROM app_meta").empty());
    // SQLite keeps this setting per connection and not in the file, so it has to be switched on at
    // each opening.
    EXPECT_EQ(db->query("PRAGMA foreign_keys").front().front().get<int>(), 1);
    // A commit is in the write-ahead log and on the disk before it returns.
    EXPECT_EQ(db->query("PRAGMA journal_mode").front().front(), "wal");
    // 2 is FULL, which in WAL mode syncs the log at each commit; NORMAL, which is 1, would not.
    EXPECT_EQ(db->query("PRAGMA synchronous").front().front().get<int>(), 2);
}

TEST_F(AppDatabaseTest, SchemaEntitiesKeepEachIndexBehindItsTable) {
    const auto& entities = Schema::allSchemaEntities();
    // 33 tables and 10 indexes. The positions below show that an index comes after the table it
    // needs, so running the statements in this order works.
    ASSERT_EQ(entities.size(), 43u);
    EXPECT_EQ(entities[4], "accounts");
    EXPECT_EQ(entities[5], "idx_accounts_code");
    EXPECT_EQ(entities[7], "journal_entries");
    EXPECT_EQ(entities[8], "idx_je_date");
    EXPECT_EQ(entities[9], "idx_je_source");
    EXPECT_EQ(entities.back(), "statutory_remittances");
    EXPECT_EQ(Schema::table("journal_lines")->columns[2].definition(), "change_seq INTEGER NOT NULL DEFAULT 0");
}

TEST_F(AppDatabaseTest, VersionOneFileUpgradesAndKeepsItsRows) {
    {
        // Builds a version 1 file by hand from today's declarations, without the stock movements
        // table, its indexes and the newest columns of items.
        SqliteConnection old(path());
        for (const auto& name : Schema::allSchemaEntities()) {
            if (name == "stock_movements" || name.starts_with("idx_stock"))
                continue;
            if (const auto* table = Schema::table(name)) {
                // A copy, because the declaration itself is shared and must keep its full column
                // list for the upgrade and the checks below.
                TableDeclaration v1 = *table;
                if (name == "items")
                    v1.columns.resize(v1.columns.size() - 4);
                old.exec(v1.createStatement());
            } else {
                old.exec(Schema::index(name)->statement);
            }
        }
        old.exec("INSERT INTO items (id, created_at, updated_at, name) VALUES ('i1', 't', 't', 'Widget')");
        old.exec("INSERT INTO contacts (id, created_at, updated_at, name) VALUES ('c1', 't', 't', 'Acme')");
        // Without this the file would have version 0, like a new one, and would not go through the
        // upgrade.
        old.exec("PRAGMA user_version = 1");
    }

    auto db = AppDatabase::file(path());
    EXPECT_EQ(userVersion(*db), 2);
    const Row item = db->query("SELECT * FROM items").at(0);
    EXPECT_EQ(item["name"], "Widget");
    // The row was inserted before these columns existed, so its values can only be the defaults
    // the upgrade gave them.
    EXPECT_EQ(item["track_stock"], 0);
    EXPECT_TRUE(item["unit"].is_null());
    EXPECT_EQ(item["reorder_level"], "0");
    EXPECT_TRUE(item["category"].is_null());
    EXPECT_EQ(db->query("SELECT name FROM contacts").at(0)["name"], "Acme");
    EXPECT_TRUE(db->query("SELECT * FROM stock_movements").empty());
    EXPECT_TRUE(names(*db, "index").contains("idx_stock_item"));
    EXPECT_TRUE(names(*db, "index").contains("idx_stock_source"));

    const auto& declared = Schema::table("items")->columns;
    const Rows info = db->query("PRAGMA table_info(items)");
    ASSERT_EQ(info.size(), declared.size());
    // Added columns land at the end of a table, so an upgraded file matches a new one only if the
    // declaration lists them last and in the order they are added.
    for (std::size_t i = 0; i < declared.size(); ++i)
        EXPECT_EQ(info[i]["name"], declared[i].name);
}

TEST_F(AppDatabaseTest, FailedCreationLeavesTheFileUnchangedAndOpenableLater) {
    {
        // An index that already holds a name the schema needs makes creation fail part-way.
        SqliteConnection raw(path());
        raw.exec("CREATE TABLE squatter (x TEXT)");
        raw.exec("CREATE INDEX idx_je_date ON squatter (x)");
    }
    {
        // file() returns normally here; the schema is created, and fails, when the first statement
        // runs.
        auto db = AppDatabase::file(path());
        EXPECT_THROW(db->query("SELECT 1"), DatabaseException);
        // The failure of opening is reported again to later statements.
        EXPECT_THROW(db->execute("DELETE FROM app_meta"), DatabaseException);
    }
    {
        SqliteConnection raw(path());
        // Version 0 and a single table, the squatter, show that creation was undone as a whole. A
        // later opening therefore starts from the beginning once the name is free.
        EXPECT_EQ(raw.query("PRAGMA user_version").front().front().get<int>(), 0);
        EXPECT_EQ(raw.query("SELECT name FROM sqlite_master WHERE type = 'table'").size(), 1u);
        raw.exec("DROP TABLE squatter");
    }
    auto db = AppDatabase::file(path());
    EXPECT_EQ(userVersion(*db), 2);
    // The 33 declared tables and the 7 derived ones; squatter was dropped above.
    EXPECT_EQ(names(*db, "table").size(), 40u);
}

TEST_F(AppDatabaseTest, CurrentFileOpensWithoutChanges) {
    // The database object is a temporary that is destroyed at the end of this statement, so the
    // next line opens the file anew.
    AppDatabase::file(path())->execute("INSERT INTO app_meta VALUES ('mode', 'offline')");
    auto db = AppDatabase::file(path());
    EXPECT_EQ(db->query("SELECT meta_value FROM app_meta").at(0)["meta_value"], "offline");
    EXPECT_EQ(db->query("PRAGMA foreign_keys").front().front().get<int>(), 1);
}

TEST_F(AppDatabaseTest, NewerFileIsLeftAtItsVersion) {
    { SqliteConnection(path()).exec("CREATE TABLE app_meta (meta_key TEXT); PRAGMA user_version = 3"); }
    auto db = AppDatabase::file(path());
    // Version 3 is above the 2 this code writes; opening must neither lower the number nor refuse
    // the file.
    EXPECT_EQ(userVersion(*db), 3);
}

TEST_F(AppDatabaseTest, NestedTransactionRollsBackOnlyItsSavepoint) {
    auto db = AppDatabase::file(path());
    db->transaction([&] {
        db->execute("INSERT INTO app_meta VALUES ('outer', '1')");
        // The exception is caught inside the outer body. Had it left that body, the outer
        // transaction would have failed too and 'outer' would be lost.
        EXPECT_THROW(db->transaction([&] {
            db->execute("INSERT INTO app_meta VALUES ('inner', '1')");
            throw std::runtime_error("inner failure");
        }),
                     std::runtime_error);
        db->transaction([&] { db->execute("INSERT INTO app_meta VALUES ('second', '1')"); });
    });
    const Rows rows = db->query("SELECT meta_key FROM app_meta ORDER BY meta_key");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["meta_key"], "outer");
    EXPECT_EQ(rows[1]["meta_key"], "second");
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(AppDatabaseTest, FailedTransactionKeepsNothing) {
    auto db = AppDatabase::file(path());
    EXPECT_THROW(db->transaction([&] {
        db->execute("INSERT INTO app_meta VALUES ('a', '1')");
        // This inner part succeeds, yet it is not lasting on its own: its row goes when the outer
        // transaction fails.
        db->transaction([&] { db->execute("INSERT INTO app_meta VALUES ('b', '1')"); });
        throw std::runtime_error("late failure");
    }),
                 std::runtime_error);
    EXPECT_TRUE(db->query("SELECT * FROM app_meta").empty());
    const int value = db->transaction([&] { return 7; });
    EXPECT_EQ(value, 7);
}

TEST_F(AppDatabaseTest, TheLogShrinksBackOnceALargeCommitIsCheckpointed) {
    auto db = AppDatabase::file(path());
    // One transaction of 5,000 rows with 2,000 bytes each puts at least 10 million bytes in the
    // log, since a checkpoint cannot take over pages that are not yet committed.
    db->transaction([&] {
        for (int i = 0; i < 5000; ++i)
            db->execute("INSERT INTO app_meta VALUES (?, ?)", {std::to_string(i), std::string(2000, 'x')});
    });
    const auto log = std::filesystem::path(path() + "-wal");
    ASSERT_GT(std::filesystem::file_size(log), 10'000'000u);
    // A checkpoint copies the pages into the database file but leaves the log at its length; the
    // file is cut when the next commit starts it over.
    db->query("PRAGMA wal_checkpoint");
    // The log starts over with the next commit.
    db->execute("INSERT INTO app_meta VALUES ('next', '1')");
    // 4 MiB, the length the log may keep after it starts over.
    EXPECT_LE(std::filesystem::file_size(log), 4'194'304u);
    EXPECT_EQ(db->query("SELECT COUNT(*) AS n FROM app_meta").front()["n"], 5001);
}

// Saving one row over and over, each save a commit that adds its pages to the log.
class LogGrowthTest : public AppDatabaseTest {
protected:
    // The row has to exist first, because save() only updates it and an update that matches
    // nothing would write no pages.
    void SetUp() override {
        db = AppDatabase::file(path());
        db->execute("INSERT INTO app_meta VALUES ('blob', '')");
    }
    void save(int round) {
        db->transaction([&] {
            // The letter changes with the round, so round 0 writes 'a', round 25 'z' and round 26
            // 'a' again, and a reader can tell which save was the last.
            db->execute("UPDATE app_meta SET meta_value = ? WHERE meta_key = 'blob'",
                        {std::string(30000, static_cast<char>('a' + round % 26))});
        });
    }
    std::uintmax_t logSize() const { return std::filesystem::file_size(path() + "-wal"); }

    std::unique_ptr<AppDatabase> db;
};

TEST_F(LogGrowthTest, OrdinaryWorkIsWrittenBackBeforeTheLogPassesTheCheckpointSize) {
    // With pages of 4,096 bytes and frame headers of 24, 1,000 frames take 4,120,000 bytes. One
    // save adds about eight more pages for its 30,000 bytes, which still fits under the upper
    // bound.
    std::uintmax_t largest = 0;
    for (int round = 0; round < 400; ++round) {
        save(round);
        largest = std::max(largest, logSize());
    }
    // 1,000 pages and their frame headers, and the pages of the commit that crossed them.
    EXPECT_LE(largest, 4'200'000u);
    // The lower bound shows that the log really grew close to the checkpoint size, so the upper
    // one is not met merely because little was written.
    EXPECT_GT(largest, 3'000'000u);
}

TEST_F(LogGrowthTest, ASaveThatFindsTheDiskFullEmptiesTheLogAndIsMadeAgain) {
    // 80 saves of 30,000 bytes come to 2.4 million, more than twice this limit, so some save must
    // run into it.
    const FileSizeLimit limit(1'000'000);
    for (int round = 0; round < 80; ++round)
        ASSERT_NO_THROW(save(round)) << round;
    EXPECT_LT(logSize(), 1'000'000u);
    // The last round is 79, and 79 % 26 is 1, so the row must hold 'b'.
    EXPECT_EQ(db->query("SELECT substr(meta_value, 1, 1) AS v FROM app_meta WHERE meta_key = 'blob'").front()["v"],
              std::string(1, 'a' + 79 % 26));
}

// Each body throws what the list gives for its run, or returns; the runs are counted.
TEST_F(AppDatabaseTest, OnlyTheOutermostTransactionIsRunAgainAndOnlyOnceForLackOfRoom) {
    auto db = AppDatabase::file(path());
    const auto full = [] { throw DatabaseException(SQLITE_FULL, "database or disk is full"); };
    const auto constraint = [] { throw DatabaseException(SQLITE_CONSTRAINT, "constraint failed"); };
    const struct {
        const char* name;
        // One entry for each inner run that is to throw; runs beyond the end of the list succeed.
        std::vector<std::function<void()>> innerRuns;
        bool saved;
        int outerRuns;
    } cases[] = {
        {"full once", {full}, true, 2},
        {"full twice", {full, full}, false, 2},
        {"another failure", {constraint}, false, 1},
    };
    for (const auto& c : cases) {
        db->execute("DELETE FROM app_meta");
        int outerRuns = 0, innerRuns = 0;
        const auto run = [&] {
            db->transaction([&] {
                ++outerRuns;
                db->execute("INSERT INTO app_meta VALUES ('outer', '1')");
                db->transaction([&] {
                    // The count lives outside the transaction and advances before the call throws,
                    // so a repeated run takes the next entry. For "full once", run 1 throws, run 2
                    // finds the list used up and inserts, which gives 2 outer runs and 2 rows.
                    if (innerRuns < static_cast<int>(c.innerRuns.size()))
                        c.innerRuns[innerRuns++]();
                    db->execute("INSERT INTO app_meta VALUES ('inner', '1')");
                });
            });
        };
        if (c.saved)
            EXPECT_NO_THROW(run()) << c.name;
        else
            EXPECT_THROW(run(), DatabaseException) << c.name;
        EXPECT_EQ(outerRuns, c.outerRuns) << c.name;
        // Two rows and not three: the 'outer' row of the failed first run must be gone before the
        // second run inserts it again.
        EXPECT_EQ(db->query("SELECT * FROM app_meta").size(), c.saved ? 2u : 0u) << c.name;
        EXPECT_FALSE(db->inTransaction()) << c.name;
    }
}

TEST_F(AppDatabaseTest, UnopenableFileFailsWithSqliteError) {
    // SQLite creates a missing file but not the folders above it.
    auto db = AppDatabase::file(dir.path().toStdString() + "/missing/folder/x.sqlite");
    EXPECT_THROW(db->query("SELECT 1"), DatabaseException);
}

TEST(SyncTablesTest, ListsTheSyncedTablesJournalLast) {
    const auto& all = SyncTables::all();
    ASSERT_EQ(all.size(), 29u);
    EXPECT_EQ(all.front(), "accounts");
    // The journal tables close the list, entries before the lines that belong to them.
    EXPECT_EQ(all[27], "journal_entries");
    EXPECT_EQ(all[28], "journal_lines");
    for (const auto* table : {"journal_lines", "stock_movements"})
        EXPECT_TRUE(SyncTables::isSynced(table)) << table;
    for (const auto* table : {"app_meta", "business_profile", "number_sequences", "audit_logs", "nonsense"})
        EXPECT_FALSE(SyncTables::isSynced(table)) << table;
    // Exactly the tables that carry the sync bookkeeping columns.
    for (const auto& table : Schema::tables())
        EXPECT_EQ(SyncTables::isSynced(table.name), table.columns.size() > 1 && table.columns[1].name == "version")
            << table.name;
}

} // namespace
