#pragma once

#include "core/platform/app_files.h"

#include <cstdio>
#include <span>
#include <string>

// A private file (0600) that no longer has a name: nothing of it stays on the disk
// once it is closed, whatever way the program ends. It holds plain copies of the
// books while a backup or a restore streams them.
class ScratchFile {
public:
    // A new, empty file in the folder, open for writing and reading.
    static ScratchFile create(const std::string& folder);
    // An existing file, opened for reading and its name removed at once.
    static ScratchFile takeOver(const std::string& path);

    void write(std::span<const std::uint8_t> piece);
    std::uint64_t size() const;
    // Hands the whole file, from its start, to the sink.
    void readAll(const AppFiles::Sink& sink);
    // The open file, rewound, for a reader that closes it.
    std::FILE* release();

private:
    ScratchFile(AppFiles::Handle file, std::string path);
    void rewind();

    AppFiles::Handle _file;
    std::string _path; // for error messages only
};
