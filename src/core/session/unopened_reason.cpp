#include "core/session/unopened_reason.h"

#include "core/database/database_exception.h"
#include "core/database/sqlite_connection.h"
#include "core/platform/file_exception.h"
#include "core/session/missing_books.h"

#include <sqlite3.h>

namespace {

const char* const damaged = "The file of these books is damaged, or it is not a Quillmere file.";
const char* const unreadable = "The file of these books could not be read or written. Check that the drive is "
                               "connected and has free space, then try again.";
const char* const missing =
    "The file of these books is no longer in the data folder: it was moved, renamed or "
    "deleted. Put it back, then try again.";
const char* const empty =
    "The file of these books is empty: it holds none of the books. Put a good copy of it "
    "back in the data folder, then try again.";
const char* const unknown = "The file of these books could not be read. It may come from a newer version of "
                            "Quillmere, or it may be damaged.";

const char* plainFor(int code) {
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return SqliteConnection::lockedMessage;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
        return damaged;
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return unreadable;
    default:
        return unknown;
    }
}

} // namespace

UnopenedReason UnopenedReason::of(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const DatabaseException& failure) {
        const std::string plain = plainFor(failure.code());
        // A locked file is already told in the program's own words.
        return {plain, plain == failure.what() ? std::string() : std::string(failure.what())};
    } catch (const MissingBooksException& failure) {
        return {failure.kind() == MissingBooksException::Kind::missing ? missing : empty, failure.what()};
    } catch (const FileException& failure) {
        return {unreadable, failure.what()};
    } catch (const std::exception& failure) {
        return {unknown, failure.what()};
    } catch (...) {
        return {unknown, {}};
    }
}
