#pragma once

#include "core/export/file_dialogs.h"
#include "core/export/file_opener.h"
#include "core/export/message_area.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <optional>
#include <string>
#include <vector>

// Saves bytes the application produced (PDF, CSV) to a file the user picks in the
// save dialog, then offers to open it. Holds only the desktop seams, which must live
// as long as it does.
class FileExport {
public:
    static constexpr int savedMessageWidth = 560;

    FileExport(FileDialogs& dialogs, FileOpener& opener, MessageArea& messages)
        : _dialogs(dialogs), _opener(opener), _messages(messages) {}

    // `context` is the calling screen: once it is gone nothing more is shown. The
    // extension ("pdf") is the dialog's file type, added to a name typed without one.
    // Gives the saved path, or nothing when the user cancelled or the screen closed
    // meanwhile; a failed write raises AppException and no "Saved to" message.
    QCoro::Task<std::optional<std::string>> save(QPointer<QObject> context, std::vector<unsigned char> bytes,
                                                 std::string extension, std::string suggestedName,
                                                 std::string dialogTitle = "Save file");
    // The text as UTF-8, as it is (the byte-order mark comes from toCsv).
    QCoro::Task<std::optional<std::string>> saveText(QPointer<QObject> context, std::string suggestedName,
                                                     std::string text, std::string dialogTitle = "Save file");
    void openSaved(const std::string& path);

private:
    FileDialogs& _dialogs;
    FileOpener& _opener;
    MessageArea& _messages;
};
