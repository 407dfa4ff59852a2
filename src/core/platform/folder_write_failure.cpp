#include "core/platform/folder_write_failure.h"

#include <cerrno>

std::optional<std::string> FolderWriteFailure::describe(int error, const std::string& folder, const std::string& path) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: // no more may be written to the file: the same as a full disk to the user
        return "The disk is full: Quillmere could not write " + path +
               ". Make room on the disk, then start Quillmere again.";
    case EROFS:
        return "The data folder " + folder + " cannot be written: it is on a read-only disk.";
    case EACCES:
    case EPERM:
        return "The data folder " + folder + " cannot be written: this user account may not change it.";
    default:
        return std::nullopt;
    }
}
