/*
 * Checks the explanation given when the books cannot be opened. A table pairs exceptions from
 * SQLite, file access and the check for missing books with the start of the expected sentence and
 * the details, and a loop compares them with UnopenedReason::of. A last test covers books that are
 * in use elsewhere.
 */
#include "core/database/database_exception.h"
#include "core/database/sqlite_connection.h"
#include "core/platform/file_exception.h"
#include "core/session/missing_books.h"
#include "core/session/plain_failure.h"
#include "core/session/unopened_reason.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <stdexcept>

namespace {

struct Case {
    std::exception_ptr error;
    // Only the beginning is compared, so the advice that follows can be reworded without touching
    // the table.
    std::string plainStart;
    std::string details;
};

TEST(UnopenedReasonTest, SaysInPlainWordsWhatHappenedAndKeepsTheLibraryTextAsDetails) {
    // Each case gets an answer here, even a plain runtime_error or a FileException without a
    // cause. SQLITE_IOERR_READ is an extended code, 10 + 256 = 266, and must be treated as
    // SQLITE_IOERR, its low byte. The full stop after "could not be read" in the runtime_error
    // case rules out the "read or written" sentence.
    const std::vector<Case> cases{
        {std::make_exception_ptr(DatabaseException(SQLITE_NOTADB, "file is not a database")),
         "The file of these books is damaged", "file is not a database"},
        {std::make_exception_ptr(DatabaseException(SQLITE_CORRUPT, "database disk image is malformed")),
         "The file of these books is damaged", "database disk image is malformed"},
        {std::make_exception_ptr(DatabaseException(SQLITE_IOERR_READ, "disk I/O error")),
         "The file of these books could not be read or written", "disk I/O error"},
        {std::make_exception_ptr(DatabaseException(SQLITE_FULL, "database or disk is full")), PlainFailure::full,
         "database or disk is full"},
        {std::make_exception_ptr(FileException("Could not read /x.sqlite.")),
         "The file of these books could not be read or written",
         "Could not read /x.sqlite."},
        {std::make_exception_ptr(DatabaseException(SQLITE_ERROR, "no such table: accounts")),
         "The file of these books could not be read. It may come from a newer version", "no such table: accounts"},
        {std::make_exception_ptr(std::runtime_error("odd")), "The file of these books could not be read.", "odd"},
        {std::make_exception_ptr(MissingBooksException(MissingBooksException::Kind::missing, "/b.sqlite")),
         "The file of these books is no longer in the data folder", "No file /b.sqlite."},
        {std::make_exception_ptr(MissingBooksException(MissingBooksException::Kind::empty, "/b.sqlite")),
         "The file of these books is empty", "An empty file /b.sqlite."},
    };
    for (const Case& c : cases) {
        const UnopenedReason reason = UnopenedReason::of(c.error);
        EXPECT_TRUE(reason.plain.starts_with(c.plainStart)) << reason.plain;
        EXPECT_EQ(reason.details, c.details);
    }
}

TEST(UnopenedReasonTest, ABooksFileInUseIsToldOnceInTheProgramsOwnWords) {
    const UnopenedReason reason = UnopenedReason::of(
        std::make_exception_ptr(DatabaseException(SQLITE_BUSY, SqliteConnection::lockedMessage)));
    // Compared in full, unlike the table above. The message is already in plain words, so
    // repeating it as details would show the same text twice.
    EXPECT_EQ(reason.plain, SqliteConnection::lockedMessage);
    EXPECT_EQ(reason.details, "");
}

} // namespace
