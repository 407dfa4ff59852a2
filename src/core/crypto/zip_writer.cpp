/*
 * Streams a ZIP archive into a sink. begin() records an entry and writes its local header, write()
 * feeds the CRC and the Deflate stream, and end() flushes that stream and writes the data
 * descriptor; finish() then lists the recorded entries in the central directory. All output goes
 * through append(), which advances _offset, and entry offsets, compressed sizes and the
 * directory's position are worked out from that count. One entry is open at a time, so begin() and
 * end() must pair up before finish().
 */
#include "core/crypto/zip_writer.h"

#include "core/utils/app_exception.h"

#include <zlib.h>

#include <limits>

namespace {

constexpr std::uint16_t versionNeeded = 20; // Deflate
// Bit 3: CRC and sizes follow the data; bit 11: the name is UTF-8.
constexpr std::uint16_t flags = 0x0008 | 0x0800;
constexpr std::uint16_t deflated = 8;
constexpr std::size_t outputPiece = std::size_t{256} << 10;

// Little-endian fields of a ZIP record, built up before it is written.
class Record {
public:
    Record& u16(std::uint64_t value) { return put(value, 2); }
    Record& u32(std::uint64_t value) {
        if (value > std::numeric_limits<std::uint32_t>::max())
            throw AppException("The books are too large for a backup file.");
        return put(value, 4);
    }
    Record& text(const std::string& value) {
        _bytes.insert(_bytes.end(), value.begin(), value.end());
        return *this;
    }
    std::span<const std::uint8_t> bytes() const { return _bytes; }

private:
    // Emits the lowest byte first: 0x04034b50 in four bytes becomes 50 4b 03 04.
    Record& put(std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i, value >>= 8)
            _bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
        return *this;
    }

    std::vector<std::uint8_t> _bytes;
};

} // namespace

// One entry's raw Deflate stream and the running CRC of what went into it.
struct ZipWriter::Deflater {
    Deflater() {
        // Negative window bits make zlib write raw Deflate data without its own header and
        // checksum, the form a ZIP entry holds.
        if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
            Z_OK)
            throw AppException("The compression library failed.");
    }
    ~Deflater() { deflateEnd(&stream); }

    z_stream stream{};
    std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
    std::vector<std::uint8_t> out = std::vector<std::uint8_t>(outputPiece);
};

ZipWriter::ZipWriter(Sink sink, std::chrono::system_clock::time_point modified) : _sink(std::move(sink)) {
    using namespace std::chrono;
    const auto day = floor<days>(modified);
    const year_month_day date(day);
    const hh_mm_ss time(floor<seconds>(modified - day));
    // Packs seven bits of years since 1980, four of month and five of day: 15 March 2024 gives 44
    // << 9 | 3 << 5 | 15 = 22639. Date and time are UTC, and seconds are halved to fit five bits.
    _dosDate = static_cast<std::uint16_t>((static_cast<int>(date.year()) - 1980) << 9 |
                                          static_cast<unsigned>(date.month()) << 5 |
                                          static_cast<unsigned>(date.day()));
    _dosTime = static_cast<std::uint16_t>(time.hours().count() << 11 | time.minutes().count() << 5 |
                                          time.seconds().count() / 2);
}

ZipWriter::~ZipWriter() = default;

void ZipWriter::begin(const std::string& name) {
    // The offset is taken before the header is appended, so it points at the header's first byte,
    // as the central directory needs.
    _entries.push_back({.name = name, .offset = _offset});
    _deflater = std::make_unique<Deflater>();
    Record header;
    header.u32(0x04034b50).u16(versionNeeded).u16(flags).u16(deflated).u16(_dosTime).u16(_dosDate);
    header.u32(0).u32(0).u32(0).u16(name.size()).u16(0).text(name);
    append(header.bytes());
}

void ZipWriter::write(std::span<const std::uint8_t> piece) {
    Entry& entry = _entries.back();
    entry.size += piece.size();
    // zlib counts in 32-bit lengths: feed it pieces it can take.
    constexpr std::size_t most = std::numeric_limits<uInt>::max();
    for (std::size_t done = 0; done < piece.size();) {
        const auto part = piece.subspan(done, std::min(most, piece.size() - done));
        _deflater->crc =
            static_cast<std::uint32_t>(crc32(_deflater->crc, part.data(), static_cast<uInt>(part.size())));
        deflate(part, false);
        done += part.size();
    }
}

void ZipWriter::end() {
    deflate({}, true);
    Entry& entry = _entries.back();
    entry.crc = _deflater->crc;
    // The header takes 30 fixed bytes plus the name: an entry at 100 with a 5-byte name and
    // _offset at 235 has 100 compressed bytes. This must come before the descriptor, which moves
    // _offset on.
    entry.compressedSize = _offset - entry.offset - 30 - entry.name.size();
    _deflater.reset();
    Record descriptor;
    descriptor.u32(0x08074b50).u32(entry.crc).u32(entry.compressedSize).u32(entry.size);
    append(descriptor.bytes());
}

void ZipWriter::add(const std::string& name, std::span<const std::uint8_t> data) {
    begin(name);
    write(data);
    end();
}

void ZipWriter::finish() {
    const std::uint64_t directoryStart = _offset;
    for (const Entry& entry : _entries) {
        Record central;
        central.u32(0x02014b50).u16(versionNeeded).u16(versionNeeded).u16(flags).u16(deflated);
        central.u16(_dosTime).u16(_dosDate).u32(entry.crc).u32(entry.compressedSize).u32(entry.size);
        central.u16(entry.name.size()).u16(0).u16(0).u16(0).u16(0).u32(0).u32(entry.offset).text(entry.name);
        append(central.bytes());
    }
    Record last;
    last.u32(0x06054b50).u16(0).u16(0).u16(_entries.size()).u16(_entries.size());
    last.u32(_offset - directoryStart).u32(directoryStart).u16(0);
    append(last.bytes());
}

void ZipWriter::deflate(std::span<const std::uint8_t> piece, bool last) {
    z_stream& stream = _deflater->stream;
    stream.next_in = const_cast<Bytef*>(piece.data());
    stream.avail_in = static_cast<uInt>(piece.size());
    int result = Z_OK;
    // A full buffer may leave output waiting inside zlib, so the loop goes on until room is left
    // over; the last call also goes on until Z_STREAM_END.
    do {
        stream.next_out = _deflater->out.data();
        stream.avail_out = static_cast<uInt>(_deflater->out.size());
        result = ::deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
        // Z_BUF_ERROR is let through, since it only means that a call had nothing to do, as after
        // output that filled the buffer exactly.
        if (result == Z_STREAM_ERROR)
            throw AppException("The compression library failed.");
        append({_deflater->out.data(), _deflater->out.size() - stream.avail_out});
    } while (stream.avail_out == 0 || (last && result != Z_STREAM_END));
}

void ZipWriter::append(std::span<const std::uint8_t> bytes) {
    if (bytes.empty())
        return;
    _offset += bytes.size();
    _sink(bytes);
}
