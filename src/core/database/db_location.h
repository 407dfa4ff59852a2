#pragma once

#include <string>
#include <vector>

struct AppliedRestores {
    int applied = 0;
    // For each staged restore that could not be applied, the message that tells the user.
    std::vector<std::string> failures;
};

// Where the business databases live, and the swap of staged restores into place at
// start-up, before any database is opened.
class DbLocation {
public:
    static std::string directory();
    static std::string pendingRestoreFile(const std::string& directory, const std::string& file);
    // The database file and the files SQLite keeps beside it ("-wal", "-shm",
    // "-journal"), which go wherever the database goes.
    static std::vector<std::string> withSideFiles(const std::string& database);
    static void removeSideFiles(const std::string& database);
    // Whether the file name is that of one of those files beside a database.
    static bool isSideFile(const std::string& name);

    // For every database file name that has a staged "<file>.restore" beside it that
    // still holds this program's books (BooksFile::check): keeps a consistent copy of the current
    // database as "<file>.before-restore-<UTC time>", removes the database's side files
    // and moves the staged file in its place. A staged file that is damaged or cannot
    // be applied is moved aside as "<staged>.failed-<UTC time>" and the database is
    // left as it was. A staged file that a stopped restore left half-written
    // ("<staged>.tmp", the books in the clear) is removed.
    static AppliedRestores applyPendingRestores(const std::string& directory,
                                                const std::vector<std::string>& files);

private:
    static void apply(const std::string& staged, const std::string& database);
    static void keepSafetyCopy(const std::string& database);
};
