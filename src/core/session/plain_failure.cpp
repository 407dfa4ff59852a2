/*
 * Turns an exception into plain words for the user by its type and error code, keeping the
 * exception's own text as details. PlainFailure::of picks the lookup, and told builds the result,
 * or none when the lookup found no words.
 */
#include "core/session/plain_failure.h"

#include "core/database/database_exception.h"
#include "core/database/sqlite_connection.h"
#include "core/platform/file_exception.h"
#include "core/platform/write_refusal.h"

#include <sqlite3.h>

namespace {

const char* plainForDatabase(int code) {
    // The low byte of an extended SQLite code is its primary code: SQLITE_IOERR_READ is 266, and
    // 266 & 0xFF gives 10, SQLITE_IOERR.
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return SqliteConnection::lockedMessage;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
        return PlainFailure::damaged;
    case SQLITE_FULL:
        return PlainFailure::full;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return PlainFailure::readOnly;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return PlainFailure::unreadable;
    default:
        return nullptr;
    }
}

const char* plainForFile(std::error_code cause) {
    // writeRefusalOf is given a bare number, which has the expected meaning only in the generic
    // category.
    if (!cause || cause.category() != std::generic_category())
        return nullptr;
    switch (writeRefusalOf(cause.value())) {
    case WriteRefusal::diskFull:
        return PlainFailure::full;
    case WriteRefusal::readOnlyDisk:
    case WriteRefusal::notAllowed:
        return PlainFailure::readOnly;
    case WriteRefusal::other:
        return PlainFailure::unreadable;
    }
    return PlainFailure::unreadable;
}

std::optional<PlainFailure> told(const char* plain, const std::string& details) {
    if (!plain)
        return std::nullopt;
    // A text that is already the program's own (a file in use) is told once.
    return PlainFailure{plain, details == plain ? std::string() : details};
}

} // namespace

std::optional<PlainFailure> PlainFailure::of(const std::exception_ptr& error) {
    if (!error)
        return std::nullopt;
    // Rethrowing is the way to get at the type held by an exception_ptr; nothing leaves this
    // function.
    try {
        std::rethrow_exception(error);
    } catch (const DatabaseException& failure) {
        return told(plainForDatabase(failure.code()), failure.what());
    } catch (const FileException& failure) {
        return told(plainForFile(failure.cause()), failure.what());
    } catch (...) {
        return std::nullopt;
    }
}
