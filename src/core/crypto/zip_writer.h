#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

// Writes a ZIP archive front to back into a sink, every entry compressed with
// Deflate as its bytes arrive, so no entry is ever held whole. Each entry's CRC and
// sizes follow its data (a data descriptor) and are repeated in the central
// directory at the end, where readers look them up. Entries and the archive stay
// below 4 GiB (no ZIP64).
class ZipWriter {
public:
    using Sink = std::function<void(std::span<const std::uint8_t>)>;

    // Entries carry `modified` as their time stamp.
    ZipWriter(Sink sink, std::chrono::system_clock::time_point modified);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Starts an entry (UTF-8 name); its bytes follow through write(), end() closes it.
    void begin(const std::string& name);
    void write(std::span<const std::uint8_t> piece);
    void end();
    void add(const std::string& name, std::span<const std::uint8_t> data);
    // Writes the central directory; the archive is complete.
    void finish();

private:
    struct Entry {
        std::string name;
        std::uint32_t crc = 0;
        std::uint64_t compressedSize = 0;
        std::uint64_t size = 0;
        std::uint64_t offset = 0;
    };
    struct Deflater;

    void deflate(std::span<const std::uint8_t> piece, bool last);
    void append(std::span<const std::uint8_t> bytes);

    Sink _sink;
    std::uint16_t _dosTime = 0;
    std::uint16_t _dosDate = 0;
    std::unique_ptr<Deflater> _deflater;
    std::vector<Entry> _entries;
    std::uint64_t _offset = 0;
};
