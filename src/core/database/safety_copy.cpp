#include "core/database/safety_copy.h"

#include "core/database/db_location.h"
#include "core/platform/app_files.h"

#include <filesystem>

namespace {

// A copy still being written carries a temporary ending; the files SQLite keeps beside
// a copy someone opened are not the copy.
bool isWholeCopy(const std::string& name) {
    return !name.ends_with(".tmp") && !DbLocation::isSideFile(name);
}

} // namespace

std::optional<std::string> SafetyCopy::newest(const std::string& folder, const std::string& file) {
    const std::string prefix = file + marker;
    std::optional<std::string> found;
    for (const std::string& path : AppFiles::list(folder)) {
        const std::string name = std::filesystem::path(path).filename().string();
        if (!name.starts_with(prefix) || !isWholeCopy(name))
            continue;
        // The time stamps sort as text, so the greatest name is the newest copy.
        if (!found || name > *found)
            found = name;
    }
    return found;
}
