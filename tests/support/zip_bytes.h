#pragma once

#include "core/crypto/zip_writer.h"
#include "core/utils/bytes.h"

#include <chrono>
#include <span>
#include <string>
#include <vector>

struct ZipEntry {
    std::string name;
    std::span<const std::uint8_t> data;
};

// An archive of the entries in the given order, as the backups write it.
inline Bytes zipOf(const std::vector<ZipEntry>& entries) {
    Bytes archive;
    ZipWriter writer(
        [&](std::span<const std::uint8_t> piece) {
            archive.insert(archive.end(), piece.begin(), piece.end());
        },
        std::chrono::system_clock::now());
    for (const auto& entry : entries)
        writer.add(entry.name, entry.data);
    writer.finish();
    return archive;
}
