#pragma once

#include <QCoroTask>

#include <string>

// A business file of an earlier version, or one without its derived tables (made
// before them, or restored from such a backup), is brought up to date at its first
// open, which takes seconds on large books. That one-off step runs here on a worker
// thread over a connection of its own, opened and closed there, while the caller
// waits without blocking the event loop; the file is then opened as usual and finds
// nothing left to do.
class FilePreparation {
public:
    // True when opening the file would upgrade it or build a derived table.
    static bool needed(const std::string& path);
    static QCoro::Task<> run(std::string path);
};
