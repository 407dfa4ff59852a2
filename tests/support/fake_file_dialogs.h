#pragma once

#include "core/export/file_dialogs.h"

#include <QFileInfo>

#include <optional>
#include <string>
#include <vector>

// File dialogs that answer at once with what the test set, and note what they were asked.
// Like the system's save dialog, a chosen name without an extension gets the one asked for.
class FakeFileDialogs : public FileDialogs {
public:
    QCoro::Task<std::optional<std::string>> saveFileName(std::string title, std::string suggestedName,
                                                         std::string extension) override {
        saveTitles.push_back(title);
        suggestedNames.push_back(suggestedName);
        saveExtensions.push_back(extension);
        std::optional<std::string> chosen = saveAnswer;
        if (chosen && QFileInfo(QString::fromStdString(*chosen)).suffix().isEmpty())
            *chosen += "." + extension;
        co_return chosen;
    }

    QCoro::Task<std::vector<std::string>> openFileNames(std::string title,
                                                        std::vector<std::string> extensions) override {
        openTitles.push_back(title);
        openExtensions.push_back(extensions);
        std::vector<std::string> chosen = openAnswer;
        co_return chosen;
    }

    // None: the save dialog is cancelled.
    std::optional<std::string> saveAnswer;
    // Empty: the open dialog is cancelled.
    std::vector<std::string> openAnswer;

    std::vector<std::string> saveTitles;
    std::vector<std::string> suggestedNames;
    std::vector<std::string> saveExtensions;
    std::vector<std::string> openTitles;
    std::vector<std::vector<std::string>> openExtensions;
};
