#include "core/database/database_exception.h"
#include "core/database/sqlite_connection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <vector>

#include <sys/stat.h>

namespace {

mode_t modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

// New files follow the umask, and an older file with wider rights keeps them unless
// the connection takes them away; both must end with the owner alone.
TEST(SqliteConnectionTest, DatabaseAndItsLogFilesAreReadableByTheOwnerOnly) {
    const QTemporaryDir dir;
    const std::string created = dir.path().toStdString() + "/new.sqlite";
    const std::string older = dir.path().toStdString() + "/older.sqlite";
    std::ofstream(older).flush();
    ::chmod(older.c_str(), 0644);

    const mode_t saved = ::umask(022);
    for (const std::string& path : {created, older}) {
        SCOPED_TRACE(path);
        SqliteConnection db(path);
        db.query("PRAGMA journal_mode = WAL");
        db.execute("CREATE TABLE t (x)", {});
        db.execute("INSERT INTO t VALUES (1)", {});
        for (const char* side : {"", "-wal", "-shm"})
            EXPECT_EQ(modeOf(path + side), 0600u) << side;
    }
    ::umask(saved);
}

// A write waits out another program's short transaction, and past the busy time-out
// says why it cannot go on instead of waiting for good.
TEST(SqliteConnectionTest, AWriteLockedByAnotherProgramWaitsThenSaysTheBusinessIsOpenElsewhere) {
    const QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/business.sqlite";
    SqliteConnection otherWindow(path);
    otherWindow.exec("PRAGMA journal_mode = WAL; CREATE TABLE t(x)");
    SqliteConnection db(path, std::chrono::milliseconds(50));

    otherWindow.exec("BEGIN EXCLUSIVE");
    for (const auto& write : std::vector<std::function<void()>>{
             [&] { db.exec("BEGIN IMMEDIATE"); }, [&] { db.execute("INSERT INTO t VALUES (?)", {1}); }}) {
        try {
            write();
            ADD_FAILURE() << "wrote past the lock";
        } catch (const DatabaseException& error) {
            EXPECT_STREQ(
                error.what(),
                "Another program is using the file of these books. Close that program, then try again.");
        }
    }
    otherWindow.exec("ROLLBACK");
    db.execute("INSERT INTO t VALUES (?)", {1});
    EXPECT_EQ(db.query("SELECT count(*) FROM t").front().front(), 1);
}

// Rows are read by a statement kept from one query to the next, so what it names must
// follow the table when the table changes under it.
TEST(SqliteConnectionTest, RowsCarryTheColumnsAsTheyStandWhenRead) {
    const QTemporaryDir dir;
    SqliteConnection db(dir.path().toStdString() + "/business.sqlite");
    db.exec("CREATE TABLE t (a, b); CREATE TABLE u (a, c)");
    const std::string longText(100, 'x');
    db.execute("INSERT INTO t VALUES (?, ?)", {longText, "short"});
    db.execute("INSERT INTO u VALUES (?, ?)", {"u.a", 3});

    EXPECT_EQ(db.query("SELECT * FROM t").front(), (Row{{"a", longText}, {"b", "short"}}));
    db.exec("ALTER TABLE t ADD COLUMN d DEFAULT 7");
    EXPECT_EQ(db.query("SELECT * FROM t").front(), (Row{{"a", longText}, {"b", "short"}, {"d", 7}}));

    // Of two columns with one name the later one is kept, where the first one stood.
    const Row joined = db.query("SELECT t.a, t.b, u.* FROM t, u").front();
    EXPECT_EQ(joined, (Row{{"a", "u.a"}, {"b", "short"}, {"c", 3}}));
    EXPECT_EQ(joined.begin().key(), "a");
}

} // namespace
