/*
 * Loads, writes and deletes whole files as byte vectors, reporting failures as
 * std::filesystem::filesystem_error. Writing goes straight into the target, creating missing
 * parent folders first.
 */
#include "core/platform/byte_file.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const char* what, const std::string& path, int code) {
    throw fs::filesystem_error(what, fs::path(path), std::error_code(code, std::generic_category()));
}

[[noreturn]] void fail(const char* what, const std::string& path) {
    // A stream can fail without setting errno; EIO then stands in, since code 0 would read as
    // success. Callers clear errno before opening, so an older failure is not reported.
    fail(what, path, errno != 0 ? errno : EIO);
}

} // namespace

std::optional<std::vector<std::uint8_t>> ByteFile::read(const std::string& path) {
    std::error_code status;
    if (!fs::exists(path, status)) {
        if (status)
            throw fs::filesystem_error("Cannot read the file", fs::path(path), status);
        return std::nullopt;
    }
    // Some platforms let a stream open a directory and fail only on reading, so it is refused
    // beforehand.
    if (fs::is_directory(path))
        fail("Cannot read the file", path, EISDIR);
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("Cannot read the file", path);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        fail("Cannot read the file", path);
    return bytes;
}

void ByteFile::write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty())
        fs::create_directories(parent);
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        fail("Cannot write the file", path);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Pushes buffered bytes out before the test below; left to the destructor, a failure such as a
    // full disk would go unnoticed.
    out.flush();
    if (!out)
        fail("Cannot write the file", path);
}

// A missing file is no error; other failures throw.
void ByteFile::remove(const std::string& path) {
    fs::remove(path);
}
