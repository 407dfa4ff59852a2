#pragma once

#include "core/utils/app_exception.h"

#include <QLockFile>

#include <memory>
#include <string>

// Another running copy of the program works on the same data folder.
class AlreadyOpenException : public AppException {
public:
    using AppException::AppException;
};

// Keeps one running copy of the program per data folder, for as long as it lives:
// two copies would each save the registry from memory and apply each other's staged
// restores under open books. The lock file names the process that holds it, so the
// lock of a copy that was killed is taken over by the next start.
class DataFolderLock {
public:
    static constexpr const char* fileName = "quillmere.lock";
    static constexpr const char* heldMessage =
        "Quillmere is already open on this computer. Switch to its window to go on working.";

    // Raises AlreadyOpenException while another copy holds the folder.
    explicit DataFolderLock(const std::string& dataFolder);

private:
    std::unique_ptr<QLockFile> _file;
};
