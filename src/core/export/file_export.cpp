/*
 * Asks for a path, writes the bytes there and shows a message whose button opens the file. This
 * runs as a coroutine, so the calling screen may close while the dialog is open.
 */
#include "core/export/file_export.h"

#include "core/export/save_file_io.h"

// Parameters are taken by value, so they stay valid in the coroutine while it waits for the
// dialog.
QCoro::Task<std::optional<std::string>> FileExport::save(QPointer<QObject> context,
                                                         std::vector<unsigned char> bytes,
                                                         std::string extension, std::string suggestedName,
                                                         std::string dialogTitle) {
    auto chosen = _dialogs.saveFileName(dialogTitle, suggestedName, extension);
    const std::optional<std::string> path = co_await std::move(chosen);
    if (!path)
        co_return std::nullopt;
    // The dialog only names the file; writing it is ours, and a failure must not read as saved.
    SaveFileIo::write(*path, bytes);
    // Tested only after the write: a screen closed meanwhile gets nothing back, yet the chosen
    // file exists.
    if (!context)
        co_return std::nullopt;
    _messages.show(FloatingMessage{
        .text = "Saved to " + *path,
        .width = savedMessageWidth,
        .actionLabel = "Open",
        .action = [&opener = _opener, saved = *path] { opener.open(saved); },
        .persistent = true,
    });
    co_return path;
}

QCoro::Task<std::optional<std::string>> FileExport::saveText(QPointer<QObject> context,
                                                             std::string suggestedName, std::string text,
                                                             std::string dialogTitle) {
    auto saved = save(context, std::vector<unsigned char>(text.begin(), text.end()), "csv", suggestedName,
                      dialogTitle);
    co_return co_await std::move(saved);
}

void FileExport::openSaved(const std::string& path) {
    _opener.open(path);
}
