#include "core/platform/write_refusal.h"

#include <cerrno>

WriteRefusal writeRefusalOf(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: // no more may be written to the file: the same as a full disk to the user
        return WriteRefusal::diskFull;
    case EROFS:
        return WriteRefusal::readOnlyDisk;
    case EACCES:
    case EPERM:
        return WriteRefusal::notAllowed;
    default:
        return WriteRefusal::other;
    }
}
