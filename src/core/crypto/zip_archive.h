#pragma once

#include "core/utils/bytes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct zip;

// A ZIP archive read from memory or from an open file. Entries are only ever looked up by their exact
// name and handed back as bytes or piece by piece to a sink.
class ZipArchive {
public:
    using Sink = std::function<void(std::span<const std::uint8_t>)>;

    // Opens an archive for reading. Errors of the archive come as AppException
    // with the ZIP library's text.
    explicit ZipArchive(Bytes bytes);
    // The same for an archive in a file, read where it lies; the archive closes the
    // file, also when it cannot be opened.
    explicit ZipArchive(std::FILE* file);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    std::vector<std::string> names() const;
    bool contains(const std::string& name) const;
    // The inflated bytes of an entry, or none when it claims or inflates to more than
    // `limit` bytes or not to exactly the size it claims. Stops inflating as soon
    // as the limit is passed, so a small archive cannot exhaust the memory.
    std::optional<Bytes> read(const std::string& name, std::size_t limit) const;
    // Inflates an entry into `sink` in pieces, never more than it claims. False when
    // read() would give none, or when it claims more than `maxRatio` times its
    // compressed size (refused before inflating; no real content compresses so far).
    bool extract(const std::string& name, std::size_t limit, std::optional<std::size_t> maxRatio,
                 const Sink& sink) const;

private:
    Bytes _bytes;
    zip* _zip = nullptr;
};
