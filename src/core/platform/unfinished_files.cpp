#include "core/platform/unfinished_files.h"

#include "core/platform/app_files.h"
#include "core/platform/file_exception.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <stdlib.h>
#include <unistd.h>

namespace {

constexpr std::string_view notePrefix = "unfinished_";

std::string newNoteIn(const std::string& folder) {
    std::string pattern = AppFiles::join(folder, std::string(notePrefix) + "XXXXXX");
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw FileException("Could not create a file in " + folder + ": " + std::strerror(errno) + ".");
    ::close(fd);
    return pattern;
}

// Each path ends with a NUL byte, which no path holds, so any path can be noted and
// a note cut short gives only the paths it holds whole.
AppFiles::Bytes noteOf(const std::vector<std::string>& paths) {
    AppFiles::Bytes note;
    for (const std::string& path : paths) {
        note.insert(note.end(), path.begin(), path.end());
        note.push_back(0);
    }
    return note;
}

std::vector<std::string> pathsIn(const AppFiles::Bytes& note) {
    std::vector<std::string> paths;
    auto start = note.begin();
    for (auto end = std::find(start, note.end(), 0); end != note.end(); end = std::find(start, note.end(), 0)) {
        paths.emplace_back(start, end);
        start = end + 1;
    }
    return paths;
}

void removeQuietly(const std::string& path) noexcept {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

} // namespace

UnfinishedFiles::UnfinishedFiles(const std::string& dataFolder, const std::vector<std::string>& paths)
    : _note(newNoteIn(dataFolder)) {
    try {
        AppFiles::writeBytes(_note, noteOf(paths));
    } catch (...) {
        removeQuietly(_note);
        throw;
    }
}

UnfinishedFiles::~UnfinishedFiles() {
    removeQuietly(_note);
}

// A file that cannot be removed now (a drive that is read-only at the moment) must not
// stop the start; its note waits for a later one.
void UnfinishedFiles::removeLeftovers(const std::string& dataFolder, const std::vector<std::string>& kept) {
    for (const std::string& note : AppFiles::list(dataFolder)) {
        if (!std::filesystem::path(note).filename().string().starts_with(notePrefix))
            continue;
        const std::vector<std::string> paths = pathsIn(AppFiles::readBytes(note).value_or(AppFiles::Bytes{}));
        const bool done = std::any_of(paths.begin(), paths.end(), [&](const std::string& path) {
            return std::find(kept.begin(), kept.end(), path) != kept.end();
        });
        if (!done) {
            for (const std::string& path : paths)
                removeQuietly(path);
        }
        const bool gone = done || std::none_of(paths.begin(), paths.end(), &AppFiles::exists);
        if (gone)
            AppFiles::remove(note);
    }
}
