#pragma once

#include <string>
#include <vector>

// A note in the data folder that names files while they are being made, so that the
// start after a run that was stopped meanwhile can remove what is left of them: the
// partial backup beside the file the user chose, the database of a test company that
// the registry never came to name. Only files a note names are ever removed.
class UnfinishedFiles {
public:
    // The note is on the disk before the caller makes any of the files.
    UnfinishedFiles(const std::string& dataFolder, const std::vector<std::string>& paths);
    // The work is over, done or given up: the note goes.
    ~UnfinishedFiles();
    UnfinishedFiles(const UnfinishedFiles&) = delete;
    UnfinishedFiles& operator=(const UnfinishedFiles&) = delete;

    // Removes the files that the notes in the folder name, except those of a note that
    // names one of `kept` (its work was done, only the note was left), and then the
    // notes. A note whose files cannot all be removed yet stays for a later start.
    static void removeLeftovers(const std::string& dataFolder, const std::vector<std::string>& kept);

private:
    std::string _note;
};
