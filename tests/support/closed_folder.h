#pragma once

#include <filesystem>
#include <string>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// While it lives, nothing can be created in the folder. A folder's rights do not stop
// the superuser, so under that account the folder is made immutable instead, which
// also keeps its rights from being changed; `closed()` is false when the file system
// cannot do that.
class ClosedFolder {
public:
    explicit ClosedFolder(std::string folder) : _folder(std::move(folder)) {
        if (::geteuid() == 0)
            _closed = setImmutable(true);
        else {
            std::filesystem::permissions(_folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec,
                                         std::filesystem::perm_options::replace);
            _closed = true;
        }
    }
    ~ClosedFolder() {
        if (::geteuid() == 0)
            setImmutable(false);
        else
            std::filesystem::permissions(_folder, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace);
    }
    ClosedFolder(const ClosedFolder&) = delete;
    ClosedFolder& operator=(const ClosedFolder&) = delete;

    bool closed() const { return _closed; }

private:
    bool setImmutable(bool on) const {
        const int fd = ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }

    std::string _folder;
    bool _closed = false;
};
