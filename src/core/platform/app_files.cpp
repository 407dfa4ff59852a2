/*
 * Reads, writes, copies and lists files for the application, turning file system failures into
 * FileException. Most writers meet in replaceThrough: the content goes into a temporary through
 * PrivateFile, is flushed to disk, may be checked, and only then is renamed over the target.
 * Writers differ in where the bytes come from (a Fill callback) and in how the temporary gets its
 * name. Reading either loads a file whole or hands it on in pieces, and copy joins the two by
 * feeding the pieces read into a replacing write.
 */
#include "core/platform/app_files.h"

#include "core/platform/file_exception.h"
#include "core/platform/folder_write_failure.h"

#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& action, const std::string& path, std::error_code error) {
    throw FileException("Could not " + action + " " + path + ": " + error.message() + ".", error);
}

// Must be called straight after the call that failed, since a later library call may overwrite
// errno.
std::error_code lastError() {
    return {errno, std::generic_category()};
}

std::optional<std::string> readFile(const std::string& path) {
    AppFiles::Handle file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        // Only a missing file counts as none. Other failures, such as lacking rights, are raised,
        // so a caller does not take an unreadable file for an absent one.
        if (errno == ENOENT)
            return std::nullopt;
        fail("read", path, lastError());
    }
    std::string content;
    char buffer[1 << 16];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        content.append(buffer, count);
    // fread returns 0 both at the end of the file and on an error; ferror tells the two apart.
    if (std::ferror(file.get()))
        fail("read", path, lastError());
    return content;
}

void createParent(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    std::error_code error;
    // A bare file name has an empty parent and needs no folder. Folders that already exist are no
    // error.
    if (!parent.empty())
        fs::create_directories(parent, error);
    if (error)
        fail("create the folder of", path, error);
}

// Files of the data folder hold a business's books: they are created readable by the
// owner only, whatever the umask, and a file that is rewritten loses wider rights.
class PrivateFile {
public:
    // `create` is O_CREAT, or 0 for a file that must already be there.
    explicit PrivateFile(const std::string& path, int create = O_CREAT)
        : _path(path), _fd(::open(path.c_str(), O_WRONLY | create | O_TRUNC | O_CLOEXEC, ownerOnly)) {
        // The mode given to open() counts only for a new file and is narrowed by the umask; fchmod
        // sets the exact rights on an existing file too, before any content is written.
        if (_fd < 0 || ::fchmod(_fd, ownerOnly) != 0)
            failNow();
    }
    ~PrivateFile() {
        if (_fd >= 0)
            ::close(_fd);
    }
    // The object owns its descriptor; a copy would close the same one twice.
    PrivateFile(const PrivateFile&) = delete;
    PrivateFile& operator=(const PrivateFile&) = delete;

    void write(const char* data, std::size_t size) {
        while (size > 0) {
            // write() may take fewer bytes than asked: of 100 bytes it may take 60, and the next
            // round then starts at byte 60 with 40 left. A call interrupted by a signal is simply
            // repeated.
            const ssize_t written = ::write(_fd, data, size);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                failNow();
            data += written;
            size -= static_cast<std::size_t>(written);
        }
    }

    // Written through to the disk before it returns, so a crash right after cannot
    // leave an empty or partial file behind a rename.
    void finish() {
        // The descriptor is given up first, so that after a failure here the destructor does not
        // close a number that may by then belong to another file.
        const int fd = std::exchange(_fd, -1);
        if (::fsync(fd) != 0) {
            // Saved before close(), which could replace errno with its own result.
            const std::error_code error = lastError();
            ::close(fd);
            fail("write", _path, error);
        }
        // Some file systems report a failed write only on close, so its result counts as well.
        if (::close(fd) != 0)
            failNow();
    }

    static constexpr mode_t ownerOnly = S_IRUSR | S_IWUSR;

private:
    [[noreturn]] void failNow() const { fail("write", _path, lastError()); }

    std::string _path;
    int _fd;
};

using Fill = std::function<void(const AppFiles::Sink&)>;
using Check = std::function<void(const std::string&)>;

// The sink refers to the local file, so fill must not keep it after returning. If fill throws, the
// destructor closes the file and finish() is not reached.
void writeFile(const std::string& path, const Fill& fill, int create = O_CREAT) {
    PrivateFile file(path, create);
    fill([&](std::span<const std::uint8_t> piece) {
        file.write(reinterpret_cast<const char*>(piece.data()), piece.size());
    });
    file.finish();
}

// Used while another error is being reported, so a failure here must not take that error's place.
void removeQuietly(const std::string& path) noexcept {
    std::error_code ignored;
    fs::remove(path, ignored);
}

// Written to its temporary, looked at and renamed over the target; a temporary that
// could not be finished is removed, since it may hold part of a database in the clear.
void replaceThrough(const std::string& temporary, const std::string& path, const Fill& fill, const Check& check,
                    int create) {
    try {
        // The file is flushed and closed before check opens it, so check sees the complete
        // content. An exception from either step removes the temporary and goes on to the caller,
        // with the target untouched.
        writeFile(temporary, fill, create);
        if (check)
            check(temporary);
    } catch (...) {
        removeQuietly(temporary);
        throw;
    }
    // rename() replaces an existing target in one step; the target is never missing.
    std::error_code error;
    fs::rename(temporary, path, error);
    if (error) {
        removeQuietly(temporary);
        fail("replace", path, error);
    }
}

// The temporary lies in the target's own folder, which keeps the rename within one file system.
// Its name depends on the path alone, so replacements of one path must not overlap.
void replaceFile(const std::string& path, const Fill& fill, const Check& check = {}) {
    createParent(path);
    replaceThrough(AppFiles::temporaryOf(path), path, fill, check, O_CREAT);
}

// Captures the pointer and size, not the bytes; the caller's buffer must live until the write is
// done.
Fill whole(const char* data, std::size_t size) {
    return [=](const AppFiles::Sink& sink) { sink({reinterpret_cast<const std::uint8_t*>(data), size}); };
}

} // namespace

std::string AppFiles::supportDir() {
    const std::string base =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
    const std::string folder = join(base, "Fernhollow");
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        fail("create", folder, error);
    // Set on each call, so a folder that already existed with wider rights is narrowed as well.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
    if (error) {
        // The folder is there: what failed is changing it.
        if (const auto plain = FolderWriteFailure::describe(error.value(), folder, folder))
            throw FileException(*plain);
        fail("protect", folder, error);
    }
    return folder;
}

// An absolute name replaces the folder: joining "/data" and "/x" gives "/x".
std::string AppFiles::join(const std::string& folder, const std::string& name) {
    return (fs::path(folder) / name).string();
}

std::optional<std::string> AppFiles::readText(const std::string& path) {
    auto text = readFile(path);
    if (!text)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    // Qt decodes only when the result is converted to a QString, so this otherwise unused variable
    // is what makes hasError() meaningful. The original bytes are returned, not the decoded text.
    [[maybe_unused]] const QString decoded = decoder(QByteArrayView(text->data(), qsizetype(text->size())));
    if (decoder.hasError())
        throw FileException("Could not read " + path + ": the file is not UTF-8 text.");
    return text;
}

std::optional<AppFiles::Bytes> AppFiles::readBytes(const std::string& path) {
    const auto content = readFile(path);
    if (!content)
        return std::nullopt;
    return Bytes(content->begin(), content->end());
}

void AppFiles::writeText(const std::string& path, const std::string& text) {
    replaceFile(path, whole(text.data(), text.size()));
}

// Truncates the target itself, so a failure part way does not bring the old content back; the
// atomic variant keeps it.
void AppFiles::writeBytes(const std::string& path, const Bytes& bytes) {
    createParent(path);
    writeFile(path, whole(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void AppFiles::writeBytesAtomically(const std::string& path, const Bytes& bytes) {
    replaceFile(path, whole(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void AppFiles::writeStreamAtomically(const std::string& path, const std::function<void(const Sink&)>& fill,
                                     const std::function<void(const std::string&)>& check) {
    replaceFile(path, fill, check);
}

std::string AppFiles::reserveTemporary(const std::string& path) {
    createParent(path);
    constexpr char ending[] = ".tmp";
    std::string name = path + ".XXXXXX" + ending;
    // mkstemps fills in the six X characters within name and creates the file exclusively. The
    // suffix length is 4: sizeof counts the closing zero of ".tmp" as a fifth. The file stays
    // after the close to hold the name.
    const int fd = ::mkstemps(name.data(), sizeof ending - 1);
    if (fd < 0)
        fail("create a file beside", path, lastError());
    ::close(fd);
    return name;
}

void AppFiles::writeStreamThrough(const std::string& temporary, const std::string& path,
                                  const std::function<void(const Sink&)>& fill) {
    // Never created here: a temporary that is gone was removed as a leftover.
    replaceThrough(temporary, path, fill, {}, 0);
}

std::string AppFiles::temporaryOf(const std::string& path) {
    return path + ".tmp";
}

void AppFiles::createPrivate(const std::string& path) {
    // Without O_TRUNC an existing file keeps its content, and without O_EXCL its presence is no
    // error.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, PrivateFile::ownerOnly);
    if (fd < 0)
        fail("create", path, lastError());
    const bool tightened = ::fchmod(fd, PrivateFile::ownerOnly) == 0;
    const std::error_code error = lastError();
    ::close(fd);
    if (!tightened)
        fail("protect", path, error);
}

void AppFiles::restrictToOwner(const std::string& path) {
    if (::chmod(path.c_str(), PrivateFile::ownerOnly) != 0 && errno != ENOENT)
        fail("protect", path, lastError());
}

// Unlike readText and readBytes, a missing file raises here.
AppFiles::Handle AppFiles::openForReading(const std::string& path) {
    Handle file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        fail("read", path, lastError());
    return file;
}

std::uint64_t AppFiles::sizeOf(const std::string& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error)
        fail("read", path, error);
    return size;
}

std::size_t AppFiles::readUpTo(std::FILE* file, std::span<std::uint8_t> buffer, const std::string& path) {
    const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), file);
    // A short count is normal at the end of the file and an error only when ferror says so. At the
    // end the result is 0, which stops readPieces.
    if (count < buffer.size() && std::ferror(file))
        fail("read", path, lastError());
    return count;
}

void AppFiles::readPieces(std::FILE* file, const Sink& sink, const std::string& path) {
    // One buffer of 1 MiB serves every round, so the sink must use or copy a piece before
    // returning. A file of 2.5 MiB arrives as 1, 1 and 0.5 MiB.
    std::vector<std::uint8_t> piece(std::size_t{1} << 20);
    for (std::size_t count; (count = readUpTo(file, piece, path)) > 0;)
        sink({piece.data(), count});
}

// A lookup that fails, for instance for lack of rights on a parent folder, reads as false and does
// not raise.
bool AppFiles::exists(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error);
}

void AppFiles::remove(const std::string& path) {
    std::error_code error;
    fs::remove(path, error);
    if (error)
        fail("delete", path, error);
}

// Streamed in pieces, so a copy of a large database takes little memory.
void AppFiles::copy(const std::string& from, const std::string& to) {
    // Opened before replaceFile, so a missing source fails before any folder or temporary is made.
    Handle source(std::fopen(from.c_str(), "rb"), &std::fclose);
    if (!source)
        fail("copy " + from + " to", to, lastError());
    replaceFile(to, [&](const Sink& sink) { readPieces(source.get(), sink, from); });
}

void AppFiles::move(const std::string& from, const std::string& to) {
    std::error_code error;
    // There is no fallback to copying: a move to another file system raises, and the target's
    // folder must already exist.
    fs::rename(from, to, error);
    if (error)
        fail("move " + from + " to", to, error);
}

std::vector<std::string> AppFiles::list(const std::string& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return {};
    std::vector<std::string> files;
    // increment() reports through error, which ends the loop and is raised below, so a partial
    // list is not returned.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError; // an entry that vanished meanwhile is simply no file
        if (it->is_regular_file(typeError))
            files.push_back(it->path().string());
    }
    if (error)
        fail("list", folder, error);
    // Directory order is unspecified; sorting gives callers the same order each time.
    std::sort(files.begin(), files.end());
    return files;
}
