/*
 * Checks that a business file from an earlier version receives its derived tables before it is
 * used. FilePreparation::needed() tells whether a file lacks them, and the task from run() adds
 * them. Two tests call these directly and finish the task with awaitTask(); the other two call
 * start() and follow the session through preparing(), value() and error(). The older file has to
 * be in place before start().
 */
#include "core/database/database_exception.h"
#include "core/database/file_preparation.h"
#include "core/database/schema_migration.h"
#include "core/database/sqlite_connection.h"
#include "support/app_context_fixture.h"
#include "support/await_task.h"
#include "support/older_business_file.h"

#include <gtest/gtest.h>

namespace {

class FilePreparationTest : public AppContextFixture {
protected:
    std::string path() const { return at(business.file()); }

    // The connection is a temporary that closes with the statement, so asking leaves no lock
    // behind.
    bool hasTotals() const {
        return !SqliteConnection(path())
                    .query("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'ledger_totals'")
                    .empty();
    }

    const BusinessEntry business = entry("default");
};

TEST_F(FilePreparationTest, OnlyAnExistingFileOfAnEarlierVersionNeedsPreparing) {
    // No file exists yet, and a missing file needs no preparing.
    EXPECT_FALSE(FilePreparation::needed(path()));
    makeOlderBusinessFile(path());
    EXPECT_TRUE(FilePreparation::needed(path()));

    awaitTask(FilePreparation::run(path()));
    EXPECT_TRUE(hasTotals());
    EXPECT_FALSE(FilePreparation::needed(path()));
}

TEST_F(FilePreparationTest, AFileLackingAnyOneDerivedTableIsPreparedBeforeItOpens) {
    makeOlderBusinessFile(path());
    awaitTask(FilePreparation::run(path()));
    for (const char* table : {"ledger_totals", "ledger_month_totals", "pending_counts", "rejected_counts",
                              "stock_on_hand", "stock_figures", "payments_on_account"}) {
        SCOPED_TRACE(table);
        // One table is missing at a time from an otherwise complete file, so a check that looked
        // at fewer tables would fail here. The run below puts it back for the next turn.
        SqliteConnection(path()).exec(std::string("DROP TABLE ") + table);
        EXPECT_TRUE(FilePreparation::needed(path()));
        awaitTask(FilePreparation::run(path()));
        EXPECT_FALSE(FilePreparation::needed(path()));
    }
}

TEST_F(FilePreparationTest, TheSessionWaitsOnTheSplashWhileTheFileIsPreparedThenLoads) {
    makeOlderBusinessFile(path());
    start({business}, "default");
    EXPECT_TRUE(session().preparing());
    EXPECT_FALSE(session().value());

    ASSERT_TRUE(waitUntil([&] { return session().value().has_value(); }));
    EXPECT_FALSE(session().preparing());
    EXPECT_FALSE(session().error());
    EXPECT_TRUE(hasTotals());
}

TEST_F(FilePreparationTest, ABusinessHeldByAnotherCopyOfTheProgramSaysSoInsteadOfWaiting) {
    makeOlderBusinessFile(path());
    SqliteConnection otherWindow(path());
    // The exclusive transaction keeps the preparation from writing its tables until the rollback.
    otherWindow.exec("BEGIN EXCLUSIVE");
    start({business}, "default");

    // Past the busy time-out the wait ends with the reason, instead of going on for good.
    ASSERT_TRUE(waitUntil([&] { return session().error() != nullptr; }, 15000));
    EXPECT_FALSE(session().preparing());
    EXPECT_FALSE(session().value());
    try {
        std::rethrow_exception(session().error());
    } catch (const DatabaseException& error) {
        EXPECT_STREQ(error.what(),
                     "Another program is using the file of these books. Close that program, then try again.");
    }
    // Released first, so that hasTotals() can read the file and show that the failed preparation
    // left no totals table.
    otherWindow.exec("ROLLBACK");
    EXPECT_FALSE(hasTotals());
}

} // namespace
