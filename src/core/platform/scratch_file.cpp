/*
 * Keeps temporary data in a file whose name is removed as soon as it is open, so the open handle
 * is all that keeps the data alive. Content is written through a buffered stream, then read back
 * from the start or given away as a bare stream.
 */
#include "core/platform/scratch_file.h"

#include "core/platform/file_exception.h"

#include <cerrno>
#include <cstring>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const std::string& action, const std::string& path) {
    // Saved first, because building the message may change errno.
    const int cause = errno;
    throw FileException("Could not " + action + " " + path + ": " + std::strerror(cause) + ".",
                        {cause, std::generic_category()});
}

} // namespace

ScratchFile::ScratchFile(AppFiles::Handle file, std::string path)
    : _file(std::move(file)), _path(std::move(path)) {}

ScratchFile ScratchFile::create(const std::string& folder) {
    // mkstemp replaces the X's in place, so `pattern` then holds the real name.
    std::string pattern = AppFiles::join(folder, "scratch_XXXXXX");
    // mkstemp makes the file 0600 and opens it; its name goes before anything is written.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        fail("create a file in", folder);
    if (::unlink(pattern.c_str()) != 0) {
        ::close(fd);
        fail("remove", pattern);
    }
    // Once fdopen succeeds the stream owns the descriptor; when it fails, the descriptor must
    // still be closed by hand.
    AppFiles::Handle file(::fdopen(fd, "w+b"), &std::fclose);
    if (!file) {
        ::close(fd);
        fail("open", pattern);
    }
    return ScratchFile(std::move(file), pattern);
}

ScratchFile ScratchFile::takeOver(const std::string& path) {
    // Opened before its name goes, as it could not be found afterwards.
    AppFiles::Handle file = AppFiles::openForReading(path);
    AppFiles::remove(path);
    return ScratchFile(std::move(file), path);
}

void ScratchFile::write(std::span<const std::uint8_t> piece) {
    if (std::fwrite(piece.data(), 1, piece.size(), _file.get()) != piece.size())
        fail("write", _path);
}

std::uint64_t ScratchFile::size() const {
    struct stat info {};
    // Flushed first, since fstat does not count bytes still in the stream's buffer.
    if (std::fflush(_file.get()) != 0 || ::fstat(::fileno(_file.get()), &info) != 0)
        fail("read", _path);
    return static_cast<std::uint64_t>(info.st_size);
}

void ScratchFile::readAll(const AppFiles::Sink& sink) {
    rewind();
    AppFiles::readPieces(_file.get(), sink, _path);
}

// The caller must close the stream; this object holds none afterwards, so no other method may
// follow.
std::FILE* ScratchFile::release() {
    rewind();
    return _file.release();
}

void ScratchFile::rewind() {
    if (std::fflush(_file.get()) != 0 || std::fseek(_file.get(), 0, SEEK_SET) != 0)
        fail("read", _path);
}
