#include "core/session/unopened_reason.h"

#include "core/database/database_exception.h"
#include "core/database/sqlite_connection.h"
#include "core/platform/file_exception.h"

#include <sqlite3.h>

namespace {

// What a sentence below is said of.
const std::string books = "The file of these books";
const std::string backup = "The backup's database";

const std::string damaged = " is damaged, or it is not a Quillmere file.";
const std::string unreadable = " could not be read or written. Check that the drive is connected and has free "
                               "space, then try again.";
const std::string unknown = " could not be read. It may come from a newer version of Quillmere, or it may be "
                            "damaged.";

std::string plainFor(int code, const std::string& subject) {
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return SqliteConnection::lockedMessage;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
        return subject + damaged;
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return subject + unreadable;
    default:
        return subject + unknown;
    }
}

UnopenedReason reasonOf(const std::exception_ptr& error, const std::string& subject) {
    try {
        std::rethrow_exception(error);
    } catch (const DatabaseException& failure) {
        const std::string plain = plainFor(failure.code(), subject);
        // A locked file is already told in the program's own words.
        return {plain, plain == failure.what() ? std::string() : std::string(failure.what())};
    } catch (const FileException& failure) {
        return {subject + unreadable, failure.what()};
    } catch (const std::exception& failure) {
        return {subject + unknown, failure.what()};
    } catch (...) {
        return {subject + unknown, {}};
    }
}

} // namespace

UnopenedReason UnopenedReason::of(const std::exception_ptr& error) {
    return reasonOf(error, books);
}

UnopenedReason UnopenedReason::ofBackup(const std::exception_ptr& error) {
    return reasonOf(error, backup);
}
