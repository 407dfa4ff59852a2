#include "core/database/app_database.h"

#include "core/database/database_exception.h"
#include "core/database/schema_migration.h"
#include "core/database/sqlite_connection.h"

#include <sqlite3.h>

namespace {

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
// 16,000 pages rather than SQLite's 1,000: the pages a posting changes recur from one
// posting to the next, the index leaves included, so a longer log copies each of them
// once for more postings (a third as many copies a posting as at 4,000) and syncs the
// database less often. Neither costs the statements anything. When the log starts over
// after a checkpoint it is cut back to 4 MiB, so it does not keep the 66 MB or more that
// it grew to on the disk; growing it back costs posting a few percent of its pace.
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
    connection.exec("PRAGMA wal_autocheckpoint = 16000");
    connection.exec("PRAGMA journal_size_limit = 4194304");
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

void AppDatabase::close() {
    _connection.reset();
    _closed = true;
}
