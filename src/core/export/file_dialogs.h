#pragma once

#include <QCoro/QCoroTask>

#include <optional>
#include <string>
#include <vector>

// The system's file dialogs. The save dialog shows the files of the given extension
// ("pdf") and adds it to a name typed without one, so that its question before
// replacing an existing file is about the very file the caller writes; it writes
// nothing itself. The open dialog shows the files with the given extensions ("png", "jpg").
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen path, or nothing when the user cancelled.
    virtual QCoro::Task<std::optional<std::string>> saveFileName(std::string title, std::string suggestedName,
                                                                 std::string extension) = 0;
    // The chosen files (the program uses the first); empty when the user cancelled.
    virtual QCoro::Task<std::vector<std::string>> openFileNames(std::string title,
                                                                std::vector<std::string> extensions) = 0;
};
