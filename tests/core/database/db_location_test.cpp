/*
 * Sets a database file and a staged backup side by side in a temporary folder, runs
 * DbLocation::applyPendingRestores on it, and checks what lies on disk afterwards. The fixture's
 * stage() builds real books in a second folder and writes their bytes under the staged name, so
 * expectRestored() can compare the outcome byte for byte. Staging has to come before the apply
 * call. Refused backups are judged by the failures in the returned result, by the file moved aside
 * and by the untouched database. Safety copies are recognised by the marker in their names and,
 * where they are databases, opened to count rows.
 */
#include "core/database/db_location.h"
#include "core/database/schema.h"
#include "core/database/schema_migration.h"
#include "core/database/sqlite_connection.h"
#include "core/platform/app_files.h"
#include "support/file_size_limit.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>

#include <sys/stat.h>

namespace {

// GoogleTest builds a new fixture object for each test, so both folders start empty and are
// deleted with it.
class DbLocationTest : public ::testing::Test {
protected:
    std::string folder() const { return dir.path().toStdString(); }
    std::string at(const std::string& name) const { return AppFiles::join(folder(), name); }
    // Working databases live outside folder(), so SQLite's side files for them do not show up when
    // a test lists or counts the files there.
    std::string live(const std::string& name) const {
        return AppFiles::join(scratch.path().toStdString(), name);
    }

    // The stream is a temporary that closes at the end of the statement, so the content is on file
    // before the next line runs. An existing file is replaced.
    static void put(const std::string& path, const std::string& content) {
        std::ofstream(path, std::ios::binary) << content;
    }

    std::vector<std::string> safetyCopies() const {
        std::vector<std::string> copies;
        for (const auto& file : AppFiles::list(folder())) {
            // The listed entries are full paths, which is why a test that needs the bare name
            // strips the folder and the separator.
            if (file.find(".before-restore-") != std::string::npos)
                copies.push_back(file);
        }
        return copies;
    }

    // Callers first assert that a single file carries the copy marker, so no log or journal lies
    // beside the copy and the rows counted must be in the file itself.
    static std::int64_t rowsOf(const std::string& path) {
        SqliteConnection db(path);
        EXPECT_EQ(db.query("PRAGMA integrity_check").front().front(), "ok");
        return db.query("SELECT count(*) FROM t").front().front().get<std::int64_t>();
    }

    // Empty books of the schema version, as a backup stages them; `change` alters them
    // before they are staged.
    AppFiles::Bytes stage(const std::string& file, int schemaVersion = Schema::version,
                          const std::function<void(SqliteConnection&)>& change = {}) const {
        const std::string built = live("staged-" + file);
        // A test may stage the same name repeatedly, as the table of damaged files does; without
        // this the schema would be created on top of the previous books.
        AppFiles::remove(built);
        {
            // The inner block closes the connection before the file is read, so the bytes taken
            // are those of a finished database.
            SqliteConnection db(built);
            SchemaMigration::create(db);
            // Version 1 books are made by taking this table away from current ones. Version 0
            // loses it too, while the current and newer numbers keep the full set.
            if (schemaVersion < 2)
                db.exec("DROP TABLE stock_movements");
            db.exec("PRAGMA user_version = " + std::to_string(schemaVersion));
            if (change)
                change(db);
        }
        const AppFiles::Bytes staged = *AppFiles::readBytes(built);
        AppFiles::writeBytes(DbLocation::pendingRestoreFile(folder(), file), staged);
        return staged;
    }

    // A log or journal left from the replaced database would be taken by SQLite as belonging to
    // the new file, so both must be gone. The staged name must be free as well, or the next start
    // would apply the backup again.
    void expectRestored(const std::string& file, const AppFiles::Bytes& staged) const {
        EXPECT_EQ(AppFiles::readBytes(at(file)), staged);
        for (const char* suffix : {"-wal", "-shm", "-journal", ".restore"})
            EXPECT_FALSE(AppFiles::exists(at(file) + suffix)) << suffix;
    }

    QTemporaryDir dir;
    QTemporaryDir scratch; // where databases are built before they are copied in mid-write
};

TEST_F(DbLocationTest, StagedFileNameIsTheDatabaseFileWithRestoreAppended) {
    // The path is written out in full because stage() asks the same function for its path and
    // would follow a changed suffix unnoticed.
    EXPECT_EQ(DbLocation::pendingRestoreFile("/data/Fernhollow", "fernhollow_ab12.sqlite"),
              "/data/Fernhollow/fernhollow_ab12.sqlite.restore");
}

TEST_F(DbLocationTest, RestoreBesideAWriteAheadLogKeepsACopyWithTheLoggedRows) {
    // This connection stays open while the files are copied: closing the last connection to a
    // database in WAL mode moves the log into the main file and deletes it.
    SqliteConnection writer(live("live.sqlite"));
    writer.query("PRAGMA journal_mode = WAL");
    // With automatic checkpoints off, the table and its row stay in the log. A safety copy of the
    // main file alone would have no table t, and rowsOf() would fail.
    writer.exec("PRAGMA wal_autocheckpoint = 0");
    writer.exec("CREATE TABLE t(x)");
    writer.execute("INSERT INTO t VALUES (?)", {"kept only in the log"});
    AppFiles::copy(live("live.sqlite"), at("fernhollow.sqlite"));
    AppFiles::copy(live("live.sqlite-wal"), at("fernhollow.sqlite-wal"));
    AppFiles::copy(live("live.sqlite-shm"), at("fernhollow.sqlite-shm"));
    const auto staged = stage("fernhollow.sqlite");

    EXPECT_EQ(DbLocation::applyPendingRestores(folder(), {"fernhollow.sqlite"}).applied, 1);
    expectRestored("fernhollow.sqlite", staged);
    const auto copies = safetyCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(rowsOf(copies.front()), 1);
}

TEST_F(DbLocationTest, RestoreBesideAHotJournalKeepsTheCommittedDatabase) {
    SqliteConnection writer(live("live.sqlite"));
    writer.exec("CREATE TABLE t(x)");
    writer.execute("INSERT INTO t VALUES (?)", {"committed"});
    // Ten pages of cache cannot hold 200 rows of 4000 bytes, about 800,000 bytes, so SQLite has to
    // write uncommitted pages to the database file before any commit.
    writer.exec("PRAGMA cache_size = 10");
    writer.exec("BEGIN");
    for (int i = 0; i < 200; ++i)
        writer.exec("INSERT INTO t VALUES (randomblob(4000))");
    // Mid-transaction the file holds uncommitted pages; the journal holds the originals.
    AppFiles::copy(live("live.sqlite"), at("fernhollow_b2.sqlite"));
    AppFiles::copy(live("live.sqlite-journal"), at("fernhollow_b2.sqlite-journal"));
    // The rollback waits until both copies are taken, since it restores the live file and ends the
    // journal.
    writer.exec("ROLLBACK");
    const auto staged = stage("fernhollow_b2.sqlite");

    // The first name has neither a database nor a staged file, so it adds nothing to the count.
    EXPECT_EQ(
        DbLocation::applyPendingRestores(folder(), {"fernhollow.sqlite", "fernhollow_b2.sqlite"}).applied, 1);
    expectRestored("fernhollow_b2.sqlite", staged);
    const auto copies = safetyCopies();
    ASSERT_EQ(copies.size(), 1u);
    // One row means the journal was rolled back into the copy: the committed row is there and none
    // of the 200 unfinished ones.
    EXPECT_EQ(rowsOf(copies.front()), 1);
}

TEST_F(DbLocationTest, FileThatIsNoDatabaseIsKeptAsItIs) {
    // SQLite cannot read this text as a database, so the safety copy has to hold the bytes exactly
    // as they stood.
    put(at("fernhollow.sqlite"), "not a database at all");
    put(at("fernhollow.sqlite-wal"), "stale");
    const auto staged = stage("fernhollow.sqlite");
    EXPECT_EQ(DbLocation::applyPendingRestores(folder(), {"fernhollow.sqlite"}).applied, 1);
    expectRestored("fernhollow.sqlite", staged);
    const auto copies = safetyCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(AppFiles::readText(copies.front()), "not a database at all");
    const std::string name = copies.front().substr(folder().size() + 1);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    // The colon is ruled out below because Windows does not allow it in file names.
    EXPECT_EQ(name.rfind("fernhollow.sqlite.before-restore-", 0), 0u) << name;
    EXPECT_EQ(name.find(':'), std::string::npos) << name;
    EXPECT_EQ(name.back(), 'Z') << name;
}

TEST_F(DbLocationTest, RestoreWithoutADatabaseCreatesItWithoutASafetyCopy) {
    // Also how a start that was interrupted after removing the database finishes the swap.
    put(at("fernhollow_new.sqlite-wal"), "left over");
    const auto staged = stage("fernhollow_new.sqlite");
    EXPECT_EQ(DbLocation::applyPendingRestores(folder(), {"fernhollow_new.sqlite"}).applied, 1);
    expectRestored("fernhollow_new.sqlite", staged);
    // A leftover log without its database is nothing worth keeping, so it must go without
    // producing a copy.
    EXPECT_TRUE(safetyCopies().empty());
}

TEST_F(DbLocationTest, StagedFileIsRenamedIntoPlaceNotCopied) {
    put(at("fernhollow.sqlite"), "current");
    stage("fernhollow.sqlite");
    struct stat staged {};
    // Taken before the restore, because the staged name no longer exists afterwards.
    ASSERT_EQ(::stat(DbLocation::pendingRestoreFile(folder(), "fernhollow.sqlite").c_str(), &staged), 0);
    EXPECT_EQ(DbLocation::applyPendingRestores(folder(), {"fernhollow.sqlite"}).applied, 1);
    struct stat restored {};
    ASSERT_EQ(::stat(at("fernhollow.sqlite").c_str(), &restored), 0);
    // A rename keeps the inode number, whereas a copy written beside the staged file would have
    // another one.
    EXPECT_EQ(restored.st_ino, staged.st_ino);
}

TEST_F(DbLocationTest, StagedFileThatCannotBeAppliedIsMovedAsideAndTheDatabaseKept) {
    put(at("fernhollow.sqlite"), "current");
    const std::string staged = DbLocation::pendingRestoreFile(folder(), "fernhollow.sqlite");
    // A directory with something in it cannot be read as a database file, even by a user whom file
    // permissions would not stop.
    std::filesystem::create_directories(staged + "/unreadable");
    // Valid books for the second name show that a failure on the first does not end the run, hence
    // one applied and one failure.
    stage("fernhollow_b.sqlite");

    const AppliedRestores result =
        DbLocation::applyPendingRestores(folder(), {"fernhollow.sqlite", "fernhollow_b.sqlite"});
    EXPECT_EQ(result.applied, 1);
    EXPECT_EQ(AppFiles::readText(at("fernhollow.sqlite")), "current");
    EXPECT_FALSE(AppFiles::exists(staged));
    std::vector<std::string> failed;
    for (const auto& entry : std::filesystem::directory_iterator(folder())) {
        const std::string name = entry.path().filename().string();
        if (name.find(".failed-") != std::string::npos)
            failed.push_back(name);
    }
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed.front().rfind("fernhollow.sqlite.restore.failed-", 0), 0u) << failed.front();
    EXPECT_EQ(failed.front().find(':'), std::string::npos) << failed.front();
    EXPECT_EQ(failed.front().back(), 'Z') << failed.front();
    EXPECT_TRUE(std::filesystem::is_directory(folder() + "/" + failed.front() + "/unreadable"));
    // The user is told why, that the books are unchanged, and where the backup's database went.
    ASSERT_EQ(result.failures.size(), 1u);
    const std::string& told = result.failures.front();
    EXPECT_EQ(told.rfind("The backup could not be restored. The backup's database could not be read or written. "
                         "Check that the drive is connected, then try again. Your books are as "
                         "they were. The backup's database was kept as " +
                             at(failed.front()) + ".\nDetails: ",
                         0),
              0u)
        << told;

    // The next start has nothing left to fail on, nor to tell.
    EXPECT_TRUE(DbLocation::applyPendingRestores(folder(), {"fernhollow.sqlite"}).failures.empty());
    EXPECT_EQ(AppFiles::readText(at("fernhollow.sqlite")), "current");
}

// A file size limit stops the copy part-way, as a full disk or a stopped program would.
TEST_F(DbLocationTest, ASafetyCopyCutShortLeavesNoPartOfItUnderItsName) {
    {
        SqliteConnection books(at("fernhollow.sqlite"));
        books.exec("CREATE TABLE t(x)");
        // The 200,000 random bytes make the books about three times the 65,536 byte limit, so a
        // full copy cannot fit.
        books.exec("INSERT INTO t VALUES (randomblob(200000))");
    }
    const auto books = AppFiles::readBytes(at("fernhollow.sqlite"));
    stage("fernhollow.sqlite");
    // The lambda ends the limit's lifetime with the call, so staging before it and the checks
    // after it run without the limit.
    const AppliedRestores result = [&] {
        const FileSizeLimit limit(65536);
        return DbLocation::applyPendingRestores(folder(), {"fernhollow.sqlite"});
    }();

    EXPECT_EQ(result.applied, 0);
    EXPECT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(AppFiles::readBytes(at("fernhollow.sqlite")), books);
    EXPECT_TRUE(safetyCopies().empty());
}

TEST_F(DbLocationTest, BooksOfTheFirstSchemaVersionAreRestored) {
    put(at("fernhollow.sqlite"), "current");
    const auto staged = stage("fernhollow.sqlite", 1);
    EXPECT_EQ(DbLocation::applyPendingRestores(folder(), {"fernhollow.sqlite"}).applied, 1);
    // Equal bytes also show that the restore puts older books in place as they are, without
    // migrating them.
    expectRestored("fernhollow.sqlite", staged);
}

// Told in plain words, with what SQLite or the check found as the details.
TEST_F(DbLocationTest, AStagedFileThatIsNotWholeBooksLeavesTheBooksAndIsToldOnce) {
    const std::string staged = DbLocation::pendingRestoreFile(folder(), "fernhollow.sqlite");
    const std::string damaged = "The backup's database is damaged, or it is not a Quillmere file.";
    const std::string newer = "The backup's database could not be read. It may come from a newer version of "
                              "Quillmere, or it may be damaged.";
    // Each case writes its own staged file in damage(); reason is the sentence shown to the user,
    // and details is the beginning of the text after "Details: ".
    const struct {
        const char* name;
        std::function<void()> damage;
        std::string reason;
        std::string details;
    } cases[] = {
        {"random bytes",
         [&] {
             std::string noise(8192, '\0');
             // Gives the same bytes on every run: 0, then 138 (7919 % 251), then 25. The leading
             // zero already differs from the text that opens an SQLite file.
             for (std::size_t i = 0; i < noise.size(); ++i)
                 noise[i] = static_cast<char>(i * 7919 % 251);
             put(staged, noise);
         },
         damaged, "file is not a database"},
        {"cut to its first page",
         [&] {
             stage("fernhollow.sqlite");
             // The 100-byte SQLite header survives in these 512 bytes, so the file still begins
             // like a database while its content is missing.
             std::filesystem::resize_file(staged, 512);
         },
         damaged, ""},
        {"a page overwritten",
         [&] {
             stage("fernhollow.sqlite");
             // Opening for both reading and writing keeps the existing content; writing alone
             // would empty the file first.
             std::fstream file(staged, std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(4096); // the header of the first table's page
             file << std::string(200, 'x');
         },
         damaged, "*** in database main ***"},
        {"a newer schema", [&] { stage("fernhollow.sqlite", Schema::version + 1); }, newer,
         "schema version " + std::to_string(Schema::version + 1)},
        {"no schema at all", [&] { stage("fernhollow.sqlite", 0); }, damaged, "schema version 0"},
        {"another program's database",
         [&] {
             SqliteConnection other(staged);
             // Version 1 is a version that can be restored, so the number does not give this file
             // away and the missing table has to.
             other.exec("PRAGMA user_version = 1");
             other.exec("CREATE TABLE notes(x)");
         },
         damaged, "no table app_meta"},
        {"books missing a table",
         [&] { stage("fernhollow.sqlite", Schema::version, [](SqliteConnection& db) { db.exec("DROP TABLE accounts"); }); },
         damaged, "no table accounts"},
        {"books of the first version without one of its tables",
         [&] { stage("fernhollow.sqlite", 1, [](SqliteConnection& db) { db.exec("DROP TABLE journal_lines"); }); },
         damaged, "no table journal_lines"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put(at("fernhollow.sqlite"), "current");
        c.damage();

        const AppliedRestores result = DbLocation::applyPendingRestores(folder(), {"fernhollow.sqlite"});
        EXPECT_EQ(result.applied, 0);
        ASSERT_EQ(result.failures.size(), 1u);
        const std::string& told = result.failures.front();
        EXPECT_EQ(told.rfind("The backup could not be restored. " + c.reason + " Your books are as they were.", 0),
                  0u)
            << told;
        EXPECT_NE(told.find("\nDetails: " + c.details), std::string::npos) << told;
        EXPECT_EQ(AppFiles::readText(at("fernhollow.sqlite")), "current");
        EXPECT_TRUE(safetyCopies().empty());
        const auto files = AppFiles::list(folder());
        EXPECT_EQ(std::count_if(files.begin(), files.end(),
                                [](const std::string& file) { return file.find(".restore.failed-") != std::string::npos; }),
                  1);
        EXPECT_EQ(files.size(), 2u); // the books and the staged file kept aside, nothing SQLite left

        EXPECT_TRUE(DbLocation::applyPendingRestores(folder(), {"fernhollow.sqlite"}).failures.empty());
        // Emptying the folder keeps the count of two files true for the next case, which could
        // otherwise find the file set aside here as a third.
        for (const auto& file : AppFiles::list(folder()))
            AppFiles::remove(file);
    }
}

TEST_F(DbLocationTest, DatabasesWithoutAStagedFileAreLeftAlone) {
    put(at("fernhollow.sqlite"), "current");
    put(at("fernhollow.sqlite-wal"), "log");
    // One name has a database and a log but no staged file, the other has nothing at all; neither
    // counts as applied.
    EXPECT_EQ(
        DbLocation::applyPendingRestores(folder(), {"fernhollow.sqlite", "fernhollow_x.sqlite"}).applied, 0);
    EXPECT_EQ(AppFiles::readText(at("fernhollow.sqlite")), "current");
    EXPECT_EQ(AppFiles::readText(at("fernhollow.sqlite-wal")), "log");
    EXPECT_TRUE(safetyCopies().empty());
}

TEST_F(DbLocationTest, AStagingCutShortLeavesNoCopyOfTheBooksBehind) {
    put(at("fernhollow.sqlite"), "current");
    // The unfinished file bears the staged name plus ".tmp", so it is not taken for a backup. The
    // apply call deletes it and reports neither a restore nor a failure.
    const std::string halfWritten = DbLocation::pendingRestoreFile(folder(), "fernhollow.sqlite") + ".tmp";
    put(halfWritten, "SQLite format 3 and half of the books");

    const AppliedRestores result = DbLocation::applyPendingRestores(folder(), {"fernhollow.sqlite"});
    EXPECT_EQ(result.applied, 0);
    EXPECT_TRUE(result.failures.empty());
    EXPECT_FALSE(AppFiles::exists(halfWritten));
    EXPECT_EQ(AppFiles::readText(at("fernhollow.sqlite")), "current");
    EXPECT_TRUE(safetyCopies().empty());
}

} // namespace
