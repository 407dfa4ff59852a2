/*
 * Turns a caught exception into a plain sentence plus the technical text behind it. Books and
 * backups share one routine and differ in the subject put before the sentence endings. A failure
 * that already has plain words is used first; otherwise the exception's type decides.
 */
#include "core/session/unopened_reason.h"

#include "core/platform/file_exception.h"
#include "core/session/missing_books.h"
#include "core/session/plain_failure.h"

namespace {

// What a sentence below is said of.
const std::string books = "The file of these books";
const std::string backup = "The backup's database";

// These endings start with a space because they are joined straight to a subject, as in "The
// backup's database is damaged, ...".
const std::string damaged = " is damaged, or it is not a Quillmere file.";
const std::string unreadable = " could not be read or written. Check that the drive is connected, then try again.";
const std::string unknown = " could not be read. It may come from a newer version of Quillmere, or it may be "
                            "damaged.";
const char* const missing =
    "The file of these books is no longer in the data folder: it was moved, renamed or "
    "deleted. Put it back, then try again.";
const char* const empty =
    "The file of these books is empty: it holds none of the books. Put a good copy of it "
    "back in the data folder, then try again.";

UnopenedReason reasonOf(const std::exception_ptr& error, const std::string& subject) {
    if (const auto told = PlainFailure::of(error)) {
        // Said of the file in question where the words are about the file, not the drive.
        if (told->plain == PlainFailure::damaged)
            return {subject + damaged, told->details};
        if (told->plain == PlainFailure::unreadable)
            return {subject + unreadable, told->details};
        // Other plain words pass through unchanged, without the subject.
        return {told->plain, told->details};
    }
    // An exception_ptr does not show its type, so it is thrown again here and sorted by the
    // handlers. They are tried in order, so the general std::exception must stay below the
    // specific ones.
    try {
        std::rethrow_exception(error);
    } catch (const MissingBooksException& failure) {
        return {failure.kind() == MissingBooksException::Kind::missing ? missing : empty, failure.what()};
    } catch (const FileException& failure) {
        return {subject + unreadable, failure.what()};
    } catch (const std::exception& failure) {
        return {subject + unknown, failure.what()};
    } catch (...) {
        // Something thrown that is no std::exception has no what(), so the details stay empty.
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
