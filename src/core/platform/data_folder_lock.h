#pragma once

#include "core/utils/app_exception.h"

#include <string>

// Another running copy of the program works on the same data folder.
class AlreadyOpenException : public AppException {
public:
    using AppException::AppException;
};

// Keeps one running copy of the program per data folder, for as long as it lives:
// two copies would each save the registry from memory and apply each other's staged
// restores under open books. The hold is an advisory lock of the system on the lock
// file, which the system lets go when the process ends however it ends: a lock file
// that no process holds is left over, whatever it says, and is taken over. Its
// content (process id, program, computer) only tells others who holds it.
class DataFolderLock {
public:
    static constexpr const char* fileName = "quillmere.lock";
    static constexpr const char* heldMessage =
        "Quillmere is already open on this computer. Switch to its window to go on working.";

    // Raises AlreadyOpenException while another copy holds the folder, FileException
    // when the lock file can be neither held nor taken over.
    explicit DataFolderLock(const std::string& dataFolder);
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    ~DataFolderLock();

private:
    void release() noexcept;

    std::string _path;
    int _fd = -1;
};
