#pragma once

#include "core/database/business_entry.h"
#include "core/platform/file_exception.h"

#include <string>

// The file of a business that has a name is gone from the data folder, or empty.
// Opening it would make new, empty books under that name in place of the real ones.
class MissingBooksException : public FileException {
public:
    enum class Kind { missing, empty };

    MissingBooksException(Kind kind, const std::string& path);
    Kind kind() const { return _kind; }

    // Raises when the entry has a name and its file at `path` is missing or empty. A
    // business without a name may still be new: its books are made at the first open.
    static void check(const BusinessEntry& entry, const std::string& path);

private:
    Kind _kind;
};
