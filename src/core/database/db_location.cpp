#include "core/database/db_location.h"

#include "core/database/sqlite_connection.h"
#include "core/platform/app_files.h"
#include "core/utils/iso_time.h"

std::string DbLocation::directory() {
    return AppFiles::supportDir();
}

std::string DbLocation::pendingRestoreFile(const std::string& directory, const std::string& file) {
    return AppFiles::join(directory, file) + ".restore";
}

int DbLocation::applyPendingRestores(const std::string& directory, const std::vector<std::string>& files) {
    int applied = 0;
    for (const auto& file : files) {
        const std::string database = AppFiles::join(directory, file);
        const std::string staged = pendingRestoreFile(directory, file);
        const auto bytes = AppFiles::readBytes(staged);
        if (!bytes)
            continue;
        // Once the database is gone a later start finishes the swap without a second copy.
        if (AppFiles::exists(database)) {
            keepSafetyCopy(database);
            AppFiles::remove(database);
        }
        for (const char* side : {"-wal", "-shm", "-journal"})
            AppFiles::remove(database + side);
        AppFiles::writeBytes(database, *bytes);
        AppFiles::remove(staged);
        ++applied;
    }
    return applied;
}

// A hot journal or a write-ahead log may hold part of the database; opening it lets
// SQLite roll the journal back or check the log in, so the copied file alone is whole.
// A file SQLite cannot read is copied as it is: it must not block the restore.
void DbLocation::keepSafetyCopy(const std::string& database) {
    try {
        SqliteConnection connection(database);
        connection.query("SELECT count(*) FROM sqlite_master");
        connection.query("PRAGMA wal_checkpoint(TRUNCATE)");
    } catch (const std::exception&) {
    }
    AppFiles::copy(database, database + ".before-restore-" + IsoTime::fileStamp(IsoTime::utcNow()));
}
