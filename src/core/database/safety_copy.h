#pragma once

#include <optional>
#include <string>

// The copies of a business's books kept when a staged restore replaced them.
class SafetyCopy {
public:
    static constexpr const char* marker = ".before-restore-";

    // The name, in the data folder, of the newest complete copy kept for `file`; none
    // when no restore replaced it.
    static std::optional<std::string> newest(const std::string& folder, const std::string& file);
};
