/*
 * Turns an errno into a sentence for the user by way of its WriteRefusal group; only the full-disk
 * text names the file, the others name the folder.
 */
#include "core/platform/folder_write_failure.h"

#include "core/platform/write_refusal.h"

std::optional<std::string> FolderWriteFailure::describe(int error, const std::string& folder, const std::string& path) {
    switch (writeRefusalOf(error)) {
    case WriteRefusal::diskFull:
        return "The disk is full: Quillmere could not write " + path +
               ". Make room on the disk, then start Quillmere again.";
    case WriteRefusal::readOnlyDisk:
        return "The data folder " + folder + " cannot be written: it is on a read-only disk.";
    case WriteRefusal::notAllowed:
        return "The data folder " + folder + " cannot be written: this user account may not change it.";
    case WriteRefusal::other:
        return std::nullopt;
    }
    // Reached only by a value outside the enumerators, each of which returns above.
    return std::nullopt;
}
