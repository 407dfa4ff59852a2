#pragma once

#include <string>

// Opens a file with the application the system has for its type.
class FileOpener {
public:
    virtual ~FileOpener() = default;
    // Failures are ignored: opening is a convenience after the file is safely saved.
    virtual void open(const std::string& path) = 0;
};
