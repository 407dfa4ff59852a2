#include "core/platform/data_folder_lock.h"

#include "core/platform/app_files.h"
#include "core/platform/file_exception.h"

DataFolderLock::DataFolderLock(const std::string& dataFolder)
    : _file(std::make_unique<QLockFile>(QString::fromStdString(AppFiles::join(dataFolder, fileName)))) {
    // Held for the whole run, so never taken for stale by its age; only a holder
    // that no longer runs lets it go.
    _file->setStaleLockTime(0);
    if (_file->tryLock(0))
        return;
    if (_file->error() == QLockFile::LockFailedError)
        throw AlreadyOpenException(heldMessage);
    throw FileException("Could not create the lock file in the data folder (" + AppFiles::join(dataFolder, fileName) +
                        ").");
}
