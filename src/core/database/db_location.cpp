#include "core/database/db_location.h"

#include "core/database/database_exception.h"
#include "core/database/safety_copy.h"
#include "core/database/schema.h"
#include "core/database/sqlite_connection.h"
#include "core/platform/app_files.h"
#include "core/platform/file_exception.h"
#include "core/utils/iso_time.h"

#include <optional>

namespace {

constexpr const char* sideSuffixes[] = {"-wal", "-shm", "-journal"};

void removeSideFiles(const std::string& database) {
    for (const char* side : sideSuffixes)
        AppFiles::remove(database + side);
}

} // namespace

std::string DbLocation::directory() {
    return AppFiles::supportDir();
}

std::string DbLocation::pendingRestoreFile(const std::string& directory, const std::string& file) {
    return AppFiles::join(directory, file) + ".restore";
}

std::vector<std::string> DbLocation::withSideFiles(const std::string& database) {
    std::vector<std::string> files{database};
    for (const char* side : sideSuffixes)
        files.push_back(database + side);
    return files;
}

AppliedRestores DbLocation::applyPendingRestores(const std::string& directory,
                                                 const std::vector<std::string>& files) {
    AppliedRestores result;
    for (const auto& file : files) {
        const std::string staged = pendingRestoreFile(directory, file);
        AppFiles::remove(AppFiles::temporaryOf(staged));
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
    checkStaged(staged);
    if (AppFiles::exists(database))
        keepSafetyCopy(database);
    removeSideFiles(database);
    AppFiles::move(staged, database);
}

// The staged file was checked when it was staged, but it may have been damaged on the
// disk since; it takes the place of the books only when it still opens as a business
// database of a version this program reads and passes a quick integrity check.
// Whatever SQLite keeps beside it goes before and after the look, so neither a stray
// journal nor the look itself changes what is moved into place.
void DbLocation::checkStaged(const std::string& staged) {
    removeSideFiles(staged);
    std::optional<std::string> problem;
    try {
        SqliteConnection connection(staged);
        const std::string verdict = connection.query("PRAGMA quick_check(1)").front().front().get<std::string>();
        const int version = connection.query("PRAGMA user_version").front().front().get<int>();
        if (verdict != "ok")
            problem = "The backup's database is damaged (" + verdict + ").";
        else if (version < 1 || version > Schema::version)
            problem = "The backup's database has schema version " + std::to_string(version) +
                      ", which this version of Quillmere cannot read.";
    } catch (const DatabaseException& error) {
        problem = "The backup's database is damaged (" + std::string(error.what()) + ").";
    }
    removeSideFiles(staged);
    if (problem)
        throw FileException(*problem);
}

// A hot journal or a write-ahead log may hold part of the database; opening it lets
// SQLite roll the journal back or check the log in, so the copied file alone is whole.
// A file SQLite cannot read is copied as it is: it must not block the restore. The
// copy is complete under its name or not there at all (the start after a stop
// removes the temporary it was being written to).
void DbLocation::keepSafetyCopy(const std::string& database) {
    try {
        SqliteConnection connection(database);
        connection.query("SELECT count(*) FROM sqlite_master");
        connection.query("PRAGMA wal_checkpoint(TRUNCATE)");
    } catch (const std::exception&) {
    }
    AppFiles::copy(database, database + SafetyCopy::marker + IsoTime::fileStamp(IsoTime::utcNow()));
}
