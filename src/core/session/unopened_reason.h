#pragma once

#include <exception>
#include <string>

// Why the books of a business could not be opened, said in plain words: what
// happened to the file and what the user can do about it. The library's own text
// stays with it as the details, never alone.
struct UnopenedReason {
    std::string plain;
    std::string details;

    static UnopenedReason of(const std::exception_ptr& error);
    // The same causes, said of the database of a backup that was to replace the books.
    static UnopenedReason ofBackup(const std::exception_ptr& error);
};
