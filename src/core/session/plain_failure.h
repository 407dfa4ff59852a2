#pragma once

#include <exception>
#include <optional>
#include <string>

// A failure of the drive or of a file, said in plain words: what happened and what the
// user can do about it. The library's or the system's own text stays with it as the
// details, never alone.
struct PlainFailure {
    std::string plain;
    std::string details;

    static constexpr const char* full = "There is no free space left on the drive. Free some space on it, then try again.";
    static constexpr const char* readOnly =
        "The file could not be written: it, its folder or its drive is read-only, or this user may not change it.";
    static constexpr const char* unreadable =
        "The file could not be read or written. Check that the drive is connected, then try again.";
    static constexpr const char* damaged = "The file of these books is damaged, or it is not a Quillmere file.";

    // The plain words for a failure of the drive, a file or the books' file; none for any
    // other failure, whose text is already the program's own.
    static std::optional<PlainFailure> of(const std::exception_ptr& error);
};
