#include "core/database/gathered_log_vfs.h"
#include "core/database/sqlite_connection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

std::int64_t count(SqliteConnection& db) {
    return db.query("SELECT count(*) AS n FROM t").front()["n"].get<std::int64_t>();
}

// Another connection, through the system's own layer, sees every commit as soon as it
// returns: small ones, and ones whose log frames take more than one write. Under
// synchronous NORMAL and OFF no sync follows a commit, so the gathered frames must
// reach the file before the commit is announced.
TEST(GatheredLogVfsTest, EveryCommitIsWholeInTheLogForAnotherConnectionAtOnce) {
    for (const char* synchronous : {"FULL", "NORMAL", "OFF"}) {
        SCOPED_TRACE(synchronous);
        const QTemporaryDir dir;
        const std::string path = dir.path().toStdString() + "/business.sqlite";
        SqliteConnection writer(path, SqliteConnection::defaultBusyTimeout, GatheredLogVfs::name());
        writer.exec("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0");
        writer.exec(std::string("PRAGMA synchronous = ") + synchronous);
        writer.exec("CREATE TABLE t (x)");
        SqliteConnection reader(path);

        std::int64_t written = 0;
        for (const int rows : {1, 3, 120, 1}) {
            writer.exec("BEGIN IMMEDIATE");
            for (int i = 0; i < rows; ++i)
                writer.execute("INSERT INTO t VALUES (?)", {std::string(3000, static_cast<char>('a' + i % 26))});
            writer.exec("COMMIT");
            written += rows;
            EXPECT_EQ(count(reader), written);
        }
        reader.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        EXPECT_EQ(reader.query("PRAGMA integrity_check").front()["integrity_check"], "ok");
        EXPECT_EQ(count(writer), written);
    }
}

// A transaction that spills pages to the log before it rolls back leaves them gathered;
// another connection then writes its commits where they lie in the log. Those commits
// must survive the first connection's next write, and the books stay as they were.
TEST(GatheredLogVfsTest, ARolledBackSpillNeverOverwritesAnotherConnectionsCommits) {
    const QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/business.sqlite";
    SqliteConnection writer(path, SqliteConnection::defaultBusyTimeout, GatheredLogVfs::name());
    writer.exec("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; PRAGMA cache_size = 10");
    writer.exec("CREATE TABLE t (x)");
    writer.execute("INSERT INTO t VALUES (?)", {"kept"});

    writer.exec("BEGIN IMMEDIATE");
    for (int i = 0; i < 205; ++i)
        writer.execute("INSERT INTO t VALUES (?)", {std::string(3000, 'x')});
    writer.exec("ROLLBACK");
    SqliteConnection other(path);
    for (int i = 0; i < 30; ++i)
        other.execute("INSERT INTO t VALUES (?)", {std::string(3000, 'o')});
    writer.execute("INSERT INTO t VALUES (?)", {"after"});

    SqliteConnection reader(path);
    EXPECT_EQ(count(reader), 32);
    EXPECT_EQ(reader.query("SELECT count(*) AS n FROM t WHERE x LIKE 'o%'").front()["n"], 30);
    EXPECT_EQ(reader.query("PRAGMA integrity_check").front()["integrity_check"], "ok");
}

} // namespace
