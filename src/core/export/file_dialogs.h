#pragma once

#include <QCoro/QCoroTask>

#include <optional>
#include <string>
#include <vector>

// The system's file dialogs. The save dialog shows every file (no type filter) and
// asks before an existing file is chosen for replacing; it writes nothing itself. The
// open dialog shows the files with the given extensions ("png", "jpg").
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen path, or nothing when the user cancelled.
    virtual QCoro::Task<std::optional<std::string>> saveFileName(std::string title,
                                                                 std::string suggestedName) = 0;
    // The chosen files (the program uses the first); empty when the user cancelled.
    virtual QCoro::Task<std::vector<std::string>> openFileNames(std::string title,
                                                                std::vector<std::string> extensions) = 0;
};
