#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Whole-file byte reads and direct writes. Failures of the file system are raised
// as std::filesystem::filesystem_error.
class ByteFile {
public:
    // None when the file does not exist.
    static std::optional<std::vector<std::uint8_t>> read(const std::string& path);
    // Creates the parent folder when missing, then writes the file directly (created
    // or truncated) and flushes it.
    static void write(const std::string& path, const std::vector<std::uint8_t>& bytes);
    // A missing file is no error.
    static void remove(const std::string& path);
};
