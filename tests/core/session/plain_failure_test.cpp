/*
 * Checks the translation of storage failures into plain sentences. One table pairs exceptions from
 * SQLite and from file access with the expected sentence and technical details, and a loop runs
 * PlainFailure::of on each. Errors that are not about the drive must yield no answer, which leaves
 * their own text to be shown.
 */
#include "core/database/database_exception.h"
#include "core/database/sqlite_connection.h"
#include "core/platform/file_exception.h"
#include "core/session/plain_failure.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cerrno>
#include <stdexcept>

namespace {

struct Case {
    // Held as exception_ptr so that one table can carry unrelated exception types.
    std::exception_ptr error;
    const char* plain; // none: the text is already the program's own
    std::string details;
};

// Varies only the errno value while the message stays the same, so the chosen sentence can depend
// on nothing but the cause.
std::exception_ptr fileFailure(int cause) {
    return std::make_exception_ptr(
        FileException("Could not write /d/businesses.json.tmp.", {cause, std::generic_category()}));
}

TEST(PlainFailureTest, SaysWhatHappenedToTheDriveInPlainWordsAndKeepsTheTechnicalTextAsDetails) {
    const std::string written = "Could not write /d/businesses.json.tmp.";
    // SQLITE_IOERR_FSYNC is an extended code, 10 + 4 * 256 = 1034, whose low byte 10 is
    // SQLITE_IOERR; comparing whole codes would miss it. The locked message is already plain, so
    // its details stay empty. The FileException without a cause gets no answer.
    const std::vector<Case> cases{
        {std::make_exception_ptr(DatabaseException(SQLITE_FULL, "database or disk is full")), PlainFailure::full,
         "database or disk is full"},
        {std::make_exception_ptr(DatabaseException(SQLITE_READONLY, "attempt to write a readonly database")),
         PlainFailure::readOnly, "attempt to write a readonly database"},
        {std::make_exception_ptr(DatabaseException(SQLITE_IOERR_FSYNC, "disk I/O error")), PlainFailure::unreadable,
         "disk I/O error"},
        {std::make_exception_ptr(DatabaseException(SQLITE_CORRUPT, "database disk image is malformed")),
         PlainFailure::damaged, "database disk image is malformed"},
        {std::make_exception_ptr(DatabaseException(SQLITE_BUSY, SqliteConnection::lockedMessage)),
         SqliteConnection::lockedMessage, ""},
        {fileFailure(ENOSPC), PlainFailure::full, written},
        {fileFailure(EFBIG), PlainFailure::full, written},
        {fileFailure(EROFS), PlainFailure::readOnly, written},
        {fileFailure(EACCES), PlainFailure::readOnly, written},
        {fileFailure(EIO), PlainFailure::unreadable, written},
        {fileFailure(EISDIR), PlainFailure::unreadable, written},
        {std::make_exception_ptr(FileException("Could not read /x: the file is not UTF-8 text.")), nullptr, ""},
        {std::make_exception_ptr(DatabaseException(SQLITE_CONSTRAINT, "UNIQUE constraint failed")), nullptr, ""},
        {std::make_exception_ptr(std::runtime_error("Enter a customer.")), nullptr, ""},
    };
    for (const Case& c : cases) {
        const auto told = PlainFailure::of(c.error);
        if (!c.plain) {
            // The streamed text is evaluated only when the check fails, so an empty result is not
            // dereferenced here.
            EXPECT_FALSE(told) << told->plain;
            continue;
        }
        // Must be an ASSERT: it leaves the test before the next lines would dereference an empty
        // result.
        ASSERT_TRUE(told) << c.plain;
        EXPECT_EQ(told->plain, c.plain);
        EXPECT_EQ(told->details, c.details);
    }
}

} // namespace
