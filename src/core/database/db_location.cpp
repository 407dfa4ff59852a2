#include "core/database/db_location.h"

#include "core/database/books_file.h"
#include "core/database/safety_copy.h"
#include "core/database/sqlite_connection.h"
#include "core/platform/app_files.h"
#include "core/session/unopened_reason.h"
#include "core/utils/app_exception.h"
#include "core/utils/iso_time.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr const char* sideSuffixes[] = {"-wal", "-shm", "-journal"};

// What the user is told of a staged file that was moved aside: why in plain words,
// that the books are unchanged, where the file went, and the library's text last.
std::string failureNotice(const std::exception_ptr& error, const std::string& kept) {
    const UnopenedReason why = UnopenedReason::ofBackup(error);
    std::string notice = "The backup could not be restored. " + why.plain +
                         " Your books are as they were. The backup's database was kept as " + kept + ".";
    if (!why.details.empty())
        notice += "\nDetails: " + why.details;
    return notice;
}

} // namespace

std::string DbLocation::directory() {
    return AppFiles::supportDir();
}

std::string DbLocation::pendingRestoreFile(const std::string& directory, const std::string& file) {
    return AppFiles::join(directory, file) + ".restore";
}

bool DbLocation::isSideFile(const std::string& name) {
    return std::any_of(std::begin(sideSuffixes), std::end(sideSuffixes),
                       [&](const char* side) { return name.ends_with(side); });
}

void DbLocation::removeSideFiles(const std::string& database) {
    for (const char* side : sideSuffixes)
        AppFiles::remove(database + side);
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
        } catch (const AppException&) {
            // Kept for the user to look at, out of the way of every later start.
            const std::string kept = staged + ".failed-" + IsoTime::fileStamp(IsoTime::utcNow());
            AppFiles::move(staged, kept);
            result.failures.push_back(failureNotice(std::current_exception(), kept));
        }
    }
    return result;
}

// The staged file is renamed into place, so no size of database needs memory. The
// database stays as it is until that rename; its log is checked in by the safety
// copy first, so the side files can go before it.
void DbLocation::apply(const std::string& staged, const std::string& database) {
    // It was checked when it was staged, but it may have been damaged on the disk since.
    BooksFile::check(staged);
    if (AppFiles::exists(database))
        keepSafetyCopy(database);
    removeSideFiles(database);
    AppFiles::move(staged, database);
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
