#pragma once

#include <string>

// Whether a file holds this program's books, looked at before it may replace them.
class BooksFile {
public:
    // Passes when SQLite reads the file whole (a quick check), its schema version is one
    // this program reads, and every table of that version is there. Otherwise throws a
    // DatabaseException whose code says why: damaged (SQLITE_CORRUPT), not books of
    // this program (SQLITE_NOTADB), or of a newer version (SQLITE_ERROR). Whatever
    // SQLite keeps beside the file goes before and after the look, so neither a stray
    // journal nor the look itself changes the file.
    static void check(const std::string& path);
};
