#pragma once

#include "core/database/business_entry.h"

#include <string>
#include <vector>

// The businesses whose books are still in the data folder, for a registry that was
// lost: each entry filled in as far as its file says who it is (name, storage mode,
// server id, user, test company). A file that cannot be read is listed all the same,
// so its business shows and its books' page tells what is wrong with them. The files
// are only read.
class RegistryRecovery {
public:
    // The default business's file first, then the others by file name.
    static std::vector<BusinessEntry> entriesIn(const std::string& directory);

private:
    static std::optional<BusinessEntry> blankFor(const std::string& fileName);
    static BusinessEntry describedBy(const BusinessEntry& blank, const std::string& path);
};
