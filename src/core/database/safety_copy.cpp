#include "core/database/safety_copy.h"

#include "core/platform/app_files.h"

#include <filesystem>

std::optional<std::string> SafetyCopy::newest(const std::string& folder, const std::string& file) {
    const std::string prefix = file + marker;
    std::optional<std::string> found;
    for (const std::string& path : AppFiles::list(folder)) {
        const std::string name = std::filesystem::path(path).filename().string();
        // A copy still being written carries a temporary ending and is not one to offer.
        if (!name.starts_with(prefix) || name.ends_with(".tmp"))
            continue;
        // The time stamps sort as text, so the greatest name is the newest copy.
        if (!found || name > *found)
            found = name;
    }
    return found;
}
