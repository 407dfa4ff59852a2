#include "core/database/db_location.h"

#include "core/database/sqlite_connection.h"
#include "core/platform/app_files.h"
#include "core/platform/file_exception.h"
#include "core/utils/iso_time.h"

std::string DbLocation::directory() {
    return AppFiles::supportDir();
}

std::string DbLocation::pendingRestoreFile(const std::string& directory, const std::string& file) {
    return AppFiles::join(directory, file) + ".restore";
}

AppliedRestores DbLocation::applyPendingRestores(const std::string& directory,
                                                 const std::vector<std::string>& files) {
    AppliedRestores result;
    for (const auto& file : files) {
        const std::string staged = pendingRestoreFile(directory, file);
        AppFiles::remove(staged + ".tmp");
        if (!AppFiles::exists(staged))
            continue;
        try {
            apply(staged, AppFiles::join(directory, file));
            ++result.applied;
        } catch (const FileException& error) {
            // Kept for the user to look at, out of the way of every later start.
            const std::string kept = staged + ".failed-" + IsoTime::fileStamp(IsoTime::utcNow());
            AppFiles::move(staged, kept);
            result.failures.push_back("The backup could not be restored: " + std::string(error.what()) +
                                      " Your books are as they were. The backup's database was kept as " +
                                      kept + ".");
        }
    }
    return result;
}

// The staged file is renamed into place, so no size of database needs memory. The
// database stays as it is until that rename; its log is checked in by the safety
// copy first, so the side files can go before it.
void DbLocation::apply(const std::string& staged, const std::string& database) {
    if (AppFiles::exists(database))
        keepSafetyCopy(database);
    for (const char* side : {"-wal", "-shm", "-journal"})
        AppFiles::remove(database + side);
    AppFiles::move(staged, database);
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
