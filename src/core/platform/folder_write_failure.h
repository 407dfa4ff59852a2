#pragma once

#include <optional>
#include <string>

// Plain words for the two reasons no file can be written in the data folder at all:
// a full disk, and a folder closed to writing. Other errors have no such words here.
class FolderWriteFailure {
public:
    // `error` is the errno met while writing `path` inside `folder`.
    static std::optional<std::string> describe(int error, const std::string& folder, const std::string& path);
};
