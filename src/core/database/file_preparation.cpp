/*
 * Tests on the caller's thread whether a business file needs upgrading, and upgrades it on a
 * worker, each over a short-lived connection.
 */
#include "core/database/file_preparation.h"

#include "core/database/schema_migration.h"
#include "core/database/sqlite_connection.h"
#include "core/platform/app_files.h"
#include "core/utils/worker.h"

bool FilePreparation::needed(const std::string& path) {
    // A file not yet there has nothing to upgrade.
    if (!AppFiles::exists(path))
        return false;
    SqliteConnection connection(path);
    return SchemaMigration::hasWork(connection);
}

QCoro::Task<> FilePreparation::run(std::string path) {
    co_await onWorker([path = std::move(path)] {
        SqliteConnection connection(path);
        SchemaMigration::run(connection);
    });
}
