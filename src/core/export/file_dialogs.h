#pragma once

#include <QCoro/QCoroTask>

#include <optional>
#include <string>

// The system's file dialogs. The save dialog shows every file (no type filter) and
// asks before an existing file is chosen for replacing; it writes nothing itself.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen path, or nothing when the user cancelled.
    virtual QCoro::Task<std::optional<std::string>> saveFileName(std::string title,
                                                                 std::string suggestedName) = 0;
};
