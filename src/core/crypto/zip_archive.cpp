#include "core/crypto/zip_archive.h"

#include "core/utils/app_exception.h"

#include <zip.h>

#include <memory>

namespace {

// An error that the archive, file or source reports (and owns).
[[noreturn]] void fail(zip_error_t* error) {
    throw AppException(zip_error_strerror(error));
}

// An error of our own filling, released before it is thrown.
[[noreturn]] void failOwned(zip_error_t& error) {
    const std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw AppException(text);
}

// The archive over a source that it then owns; the source goes when it cannot be opened.
zip* openFrom(zip_source_t* source) {
    zip_error_t error;
    zip_error_init(&error);
    zip* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive) {
        zip_source_free(source);
        failOwned(error);
    }
    return archive;
}

} // namespace

ZipArchive::ZipArchive(Bytes bytes) : _bytes(std::move(bytes)) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(_bytes.data(), _bytes.size(), 0, &error);
    if (!source)
        failOwned(error);
    _zip = openFrom(source);
}

ZipArchive::ZipArchive(std::FILE* file) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_filep_create(file, 0, -1, &error);
    if (!source) {
        std::fclose(file);
        failOwned(error);
    }
    _zip = openFrom(source);
}

ZipArchive::~ZipArchive() {
    zip_discard(_zip);
}

std::vector<std::string> ZipArchive::names() const {
    std::vector<std::string> result;
    const zip_int64_t count = zip_get_num_entries(_zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(_zip, static_cast<zip_uint64_t>(i), 0);
        if (!name)
            fail(zip_get_error(_zip));
        result.emplace_back(name);
    }
    return result;
}

bool ZipArchive::contains(const std::string& name) const {
    return zip_name_locate(_zip, name.c_str(), 0) >= 0;
}

std::optional<Bytes> ZipArchive::read(const std::string& name, std::size_t limit) const {
    Bytes bytes;
    const bool whole = extract(name, limit, std::nullopt, [&](std::span<const std::uint8_t> piece) {
        bytes.insert(bytes.end(), piece.begin(), piece.end());
    });
    if (!whole)
        return std::nullopt;
    return bytes;
}

bool ZipArchive::extract(const std::string& name, std::size_t limit, std::optional<std::size_t> maxRatio,
                         const Sink& sink) const {
    const zip_int64_t index = zip_name_locate(_zip, name.c_str(), 0);
    if (index < 0)
        fail(zip_get_error(_zip));
    zip_stat_t stat;
    if (zip_stat_index(_zip, static_cast<zip_uint64_t>(index), 0, &stat) < 0)
        fail(zip_get_error(_zip));
    if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > limit)
        return false;
    // size > ratio * compressed, without the product overflowing.
    if (maxRatio && (!(stat.valid & ZIP_STAT_COMP_SIZE) ||
                     stat.comp_size < stat.size / *maxRatio + (stat.size % *maxRatio != 0)))
        return false;

    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(
        zip_fopen_index(_zip, static_cast<zip_uint64_t>(index), 0), &zip_fclose);
    if (!file)
        fail(zip_get_error(_zip));
    // Stop at the first piece past the claimed size, so an entry that inflates
    // further is noticed without inflating it whole.
    zip_uint64_t total = 0;
    std::uint8_t piece[64 * 1024];
    for (zip_int64_t got; (got = zip_fread(file.get(), piece, sizeof piece)) != 0;) {
        if (got < 0)
            fail(zip_file_get_error(file.get()));
        total += static_cast<zip_uint64_t>(got);
        if (total > stat.size)
            return false;
        sink({piece, static_cast<std::size_t>(got)});
    }
    return total == stat.size;
}
