#pragma once

#include "core/export/file_dialogs.h"

#include <QPointer>
#include <QWidget>

// The file dialogs as Qt dialogs over the given window, opened without blocking the
// event loop and awaited until the user closes them.
class QtFileDialogs : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget* window) : _window(window) {}

    QCoro::Task<std::optional<std::string>> saveFileName(std::string title, std::string suggestedName,
                                                         std::string extension) override;
    QCoro::Task<std::vector<std::string>> openFileNames(std::string title,
                                                        std::vector<std::string> extensions) override;

private:
    QPointer<QWidget> _window;
};
