#include "core/session/unopened_reason.h"

#include "core/platform/file_exception.h"
#include "core/session/missing_books.h"
#include "core/session/plain_failure.h"

namespace {

const char* const missing =
    "The file of these books is no longer in the data folder: it was moved, renamed or "
    "deleted. Put it back, then try again.";
const char* const empty =
    "The file of these books is empty: it holds none of the books. Put a good copy of it "
    "back in the data folder, then try again.";
const char* const unknown = "The file of these books could not be read. It may come from a newer version of "
                            "Quillmere, or it may be damaged.";

} // namespace

UnopenedReason UnopenedReason::of(const std::exception_ptr& error) {
    if (const auto told = PlainFailure::of(error))
        return {told->plain, told->details};
    try {
        std::rethrow_exception(error);
    } catch (const MissingBooksException& failure) {
        return {failure.kind() == MissingBooksException::Kind::missing ? missing : empty, failure.what()};
    } catch (const FileException& failure) {
        return {PlainFailure::unreadable, failure.what()};
    } catch (const std::exception& failure) {
        return {unknown, failure.what()};
    } catch (...) {
        return {unknown, {}};
    }
}
