#include "core/platform/data_folder_lock.h"

#include "core/platform/app_files.h"
#include "core/platform/file_exception.h"
#include "core/platform/folder_write_failure.h"

#include <QCoreApplication>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Opened {
    int fd;
    bool writable;
};

[[noreturn]] void fail(const std::string& folder, const std::string& path, int error, const std::string& action) {
    if (const auto plain = FolderWriteFailure::describe(error, folder, path))
        throw FileException(*plain);
    throw FileException("Could not " + action + " the lock file " + path + ": " + std::strerror(error) + ".");
}

// Readable by every account, so that a start under another account on the same folder
// can still test whether the lock is held. A file this account may not write (left by
// another account) is opened for reading: the advisory lock needs no more.
Opened openLockFile(const std::string& folder, const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd >= 0)
        return {fd, true};
    const int writeError = errno;
    if (writeError != EACCES && writeError != EPERM)
        fail(folder, path, writeError, "create");
    const int readOnly = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (readOnly >= 0)
        return {readOnly, false};
    if (errno == ENOENT) // no file, and none may be made: the folder is closed to writing
        fail(folder, path, writeError, "create");
    throw FileException("The lock file " + path +
                        " belongs to another user account and cannot be read here, so Quillmere cannot tell "
                        "whether it still runs there. Close Quillmere in that account or delete the file, then "
                        "start Quillmere again.");
}

// Another start may have deleted or replaced the file between opening and locking it.
bool isStillAt(int fd, const std::string& path) {
    struct stat held {}, current{};
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &current) == 0 && held.st_dev == current.st_dev &&
           held.st_ino == current.st_ino;
}

// The lines Qt's QLockFile writes, so that older copies and tools that read such a file
// find who holds it.
std::string holderLines() {
    return std::to_string(::getpid()) + "\n" + QCoreApplication::applicationName().toStdString() + "\n" +
           QSysInfo::machineHostName().toStdString() + "\n" + QSysInfo::machineUniqueId().toStdString() + "\n" +
           QSysInfo::bootUniqueId().toStdString() + "\n";
}

void writeHolder(int fd, const std::string& folder, const std::string& path) {
    const std::string lines = holderLines();
    // Past the umask; a file of another account keeps its rights, which only its owner may change.
    ::fchmod(fd, 0644);
    if (::ftruncate(fd, 0) != 0)
        fail(folder, path, errno, "write");
    const ssize_t written = ::pwrite(fd, lines.data(), lines.size(), 0);
    if (written < 0)
        fail(folder, path, errno, "write");
    if (std::size_t(written) != lines.size())
        fail(folder, path, ENOSPC, "write");
}

// The lock file at the path, created when missing, held by this process alone.
int hold(const std::string& folder, const std::string& path) {
    for (;;) {
        const Opened file = openLockFile(folder, path);
        if (::flock(file.fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(file.fd);
            if (error == EWOULDBLOCK)
                throw AlreadyOpenException(DataFolderLock::heldMessage);
            fail(folder, path, error, "lock");
        }
        if (!isStillAt(file.fd, path)) {
            ::close(file.fd);
            continue;
        }
        if (file.writable) {
            try {
                writeHolder(file.fd, folder, path);
            } catch (...) {
                ::close(file.fd);
                throw;
            }
            return file.fd;
        }
        // Held by no one, but not ours to write: replaced by a file of this account,
        // removed while it is still locked so that no other start takes it meanwhile.
        const int removed = ::unlink(path.c_str()) == 0 ? 0 : errno;
        ::close(file.fd);
        if (removed != 0)
            fail(folder, path, removed, "replace");
    }
}

} // namespace

DataFolderLock::DataFolderLock(const std::string& dataFolder)
    : _path(AppFiles::join(dataFolder, fileName)), _fd(hold(dataFolder, _path)) {}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : _path(std::move(other._path)), _fd(std::exchange(other._fd, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        release();
        _path = std::move(other._path);
        _fd = std::exchange(other._fd, -1);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    release();
}

// The file goes while it is still held, so a start that opened it meanwhile sees that
// it was removed and makes its own.
void DataFolderLock::release() noexcept {
    if (_fd < 0)
        return;
    if (isStillAt(_fd, _path))
        ::unlink(_path.c_str());
    ::close(std::exchange(_fd, -1));
}
