/*
 * Checks a database file from the inside before it is accepted as books. The checks go from the
 * file's integrity to its schema version to its tables, and the first that fails throws.
 */
#include "core/database/books_file.h"

#include "core/database/database_exception.h"
#include "core/database/db_location.h"
#include "core/database/schema.h"
#include "core/database/schema_migration.h"
#include "core/database/sqlite_connection.h"

#include <sqlite3.h>

namespace {

// The first table of the version that the file lacks, for the details; empty when
// none is missing.
std::string missingTable(SqliteConnection& connection, int version) {
    // The tables are those of the file's own version, so an older file is not refused for lacking
    // later ones.
    for (const std::string& table : SchemaMigration::tablesOf(version)) {
        if (connection.query("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", {table}).empty())
            return table;
    }
    return {};
}

void look(SqliteConnection& connection) {
    // The limit of 1 stops at the first problem; the single row then holds its description, or
    // "ok".
    const std::string verdict = connection.query("PRAGMA quick_check(1)").front().front().get<std::string>();
    if (verdict != "ok")
        throw DatabaseException(SQLITE_CORRUPT, verdict);
    const int version = SchemaMigration::storedVersion(connection);
    if (version > Schema::version)
        throw DatabaseException(SQLITE_ERROR, "schema version " + std::to_string(version));
    if (version < 1)
        throw DatabaseException(SQLITE_NOTADB, "schema version " + std::to_string(version));
    if (const std::string missing = missingTable(connection, version); !missing.empty())
        throw DatabaseException(SQLITE_NOTADB, "no table " + missing);
}

} // namespace

void BooksFile::check(const std::string& path) {
    DbLocation::removeSideFiles(path);
    try {
        SqliteConnection connection(path);
        look(connection);
    } catch (...) {
        // The connection is already closed here, as leaving the try block destroyed it, so SQLite
        // no longer uses the side files.
        DbLocation::removeSideFiles(path);
        throw;
    }
    DbLocation::removeSideFiles(path);
}
