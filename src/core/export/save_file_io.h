#pragma once

#include <span>
#include <string>

// Writes a file the user chose to save into.
class SaveFileIo {
public:
    // Creates or replaces the file; a reader never sees it half-written, and a file
    // being replaced keeps its old content when writing fails. Raises AppException.
    static void write(const std::string& path, std::span<const unsigned char> bytes);
};
