#include "core/database/app_database.h"

#include "core/database/database_exception.h"
#include "core/database/schema_migration.h"
#include "core/database/sqlite_connection.h"

#include <sqlite3.h>

#include <cstdint>

namespace {

constexpr int checkpointPages = 1000;

std::int64_t pragmaValue(SqliteConnection& connection, const std::string& name) {
    return connection.query("PRAGMA " + name).front().front().get<std::int64_t>();
}

// The log's bytes once it holds as many pages as start a checkpoint: its header and,
// for each page, the page and its frame header (the log's documented format).
std::int64_t logSizeAtCheckpoint(SqliteConnection& connection) {
    constexpr std::int64_t logHeader = 32, frameHeader = 24;
    return logHeader + checkpointPages * (pragmaValue(connection, "page_size") + frameHeader);
}

// A full disk, or a full quota or a limit on the file's size: SQLite reports the first as
// SQLITE_FULL and the others as a failed write, whose cause a failed commit does not
// tell, so a failed write counts as lack of room too.
bool mayLackRoom(int code) {
    return (code & 0xFF) == SQLITE_FULL || code == SQLITE_IOERR_WRITE;
}

// A commit goes to the write-ahead log and survives a power cut once it returns;
// readers never wait on a writer. Memory-mapped reads were measured and left out: they
// made the statements no faster and opening a large business slower. Every row store
// write is a savepoint, whose undo copies of the pages it changes would otherwise spill
// to a temporary file once a posting passes 64 KiB of them: in memory they cost no disk
// writes at all.
//
// A posting changes about 50 pages, a third of them leaves of the indexes on random ids,
// each a read of its own once it has fallen out of the page cache: an 8 MiB cache (four
// times SQLite's) halves those reads. The log is copied back into the database every
// 1,000 pages (SQLite's own), so it never holds much more than 4 MiB on the disk. It is cut
// back to what it reaches between two checkpoints, so only what a large transaction
// added beyond that is given back; ordinary work reuses the log's room as it stands.
//
// SQLite 3.40.1 loses a commit, and every later one up to the next checkpoint, at the
// next crash when a transaction whose pages spilled into the log rolls back to a
// savepoint and then commits. Transactions here nest savepoints (each row store write is
// one), so their pages are never spilled: they stay in the cache until the commit. The
// largest the program makes, a pulled page of 300 rows, changes about 115 pages (under
// half a MiB). The opening steps, which roll back whole or not at all, run before these
// settings, so rebuilding a large file's derived tables may still spill.
void tune(SqliteConnection& connection) {
    connection.exec("PRAGMA journal_mode = WAL");
    connection.exec("PRAGMA synchronous = FULL");
    connection.exec("PRAGMA temp_store = MEMORY");
    connection.exec("PRAGMA cache_size = -8192");
    connection.exec("PRAGMA wal_autocheckpoint = " + std::to_string(checkpointPages));
    connection.exec("PRAGMA journal_size_limit = " + std::to_string(logSizeAtCheckpoint(connection)));
    connection.exec("PRAGMA cache_spill = OFF");
}

std::string savepoint(int depth) {
    return "s" + std::to_string(depth);
}

} // namespace

std::unique_ptr<AppDatabase> AppDatabase::file(const std::string& path) {
    return std::make_unique<AppDatabase>(path);
}

AppDatabase::AppDatabase(std::string path) : _path(std::move(path)) {}

AppDatabase::~AppDatabase() = default;

SqliteConnection& AppDatabase::connection() {
    if (_closed)
        throw DatabaseException(SQLITE_MISUSE, "The database is closed.");
    if (_openError)
        std::rethrow_exception(_openError);
    if (!_connection) {
        try {
            auto opened = std::make_unique<SqliteConnection>(_path);
            SchemaMigration::run(*opened);
            tune(*opened);
            _connection = std::move(opened);
        } catch (...) {
            _openError = std::current_exception();
            throw;
        }
    }
    return *_connection;
}

Rows AppDatabase::query(std::string_view sql, const SqlArgs& args) {
    return connection().query(sql, args);
}

void AppDatabase::eachRow(std::string_view sql, const SqlArgs& args,
                          const std::function<void(const SqliteStatement&)>& read) {
    connection().eachRow(sql, args, read);
}

int AppDatabase::execute(std::string_view sql, const SqlArgs& args) {
    return connection().execute(sql, args);
}

int AppDatabase::begin() {
    auto& db = connection();
    const int depth = _depth;
    db.execute(depth == 0 ? std::string("BEGIN IMMEDIATE") : "SAVEPOINT " + savepoint(depth));
    ++_depth;
    return depth;
}

void AppDatabase::commit(int depth) {
    _connection->execute(depth == 0 ? std::string("COMMIT TRANSACTION") : "RELEASE " + savepoint(depth));
    _depth = depth;
}

void AppDatabase::rollback(int depth) {
    _depth = depth;
    if (!_connection)
        return;
    if (depth == 0) {
        // A failed COMMIT may already have ended the transaction.
        if (!sqlite3_get_autocommit(_connection->handle()))
            _connection->exec("ROLLBACK TRANSACTION");
        return;
    }
    _connection->exec("ROLLBACK TO " + savepoint(depth));
    _connection->exec("RELEASE " + savepoint(depth));
}

void AppDatabase::makeRoomOrRethrow(const DatabaseException& error) {
    if (!_connection || !mayLackRoom(error.code()))
        throw;
    const std::exception_ptr failure = std::current_exception();
    try {
        _connection->query("PRAGMA wal_checkpoint(TRUNCATE)");
    } catch (const DatabaseException&) {
        std::rethrow_exception(failure);
    }
}

void AppDatabase::close() {
    _connection.reset();
    _closed = true;
}
