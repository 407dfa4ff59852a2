/*
 * Stops a named business from being opened when its file is gone or empty.
 */
#include "core/session/missing_books.h"

#include "core/platform/app_files.h"

MissingBooksException::MissingBooksException(Kind kind, const std::string& path)
    : FileException((kind == Kind::missing ? "No file " : "An empty file ") + path + "."), _kind(kind) {}

void MissingBooksException::check(const BusinessEntry& entry, const std::string& path) {
    if (!entry.name())
        return;
    // Existence comes first, so that a size is asked only of a file that is there.
    if (!AppFiles::exists(path))
        throw MissingBooksException(Kind::missing, path);
    if (AppFiles::sizeOf(path) == 0)
        throw MissingBooksException(Kind::empty, path);
}
