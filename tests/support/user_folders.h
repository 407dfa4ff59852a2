#pragma once

#include <QByteArray>

#include <filesystem>
#include <string>

// While it lives, the user's data and configuration folders are "share" and "config"
// inside the given folder, and the working directory is that folder itself; then all
// three are put back. For code that falls back on them, so that no test reaches the
// real ones.
class UserFoldersIn {
public:
    explicit UserFoldersIn(const std::string& folder)
        : _data(qgetenv("XDG_DATA_HOME")), _config(qgetenv("XDG_CONFIG_HOME")),
          _workingDirectory(std::filesystem::current_path()) {
        std::filesystem::create_directories(folder);
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(folder + "/share"));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(folder + "/config"));
        std::filesystem::current_path(folder);
    }
    ~UserFoldersIn() {
        restore("XDG_DATA_HOME", _data);
        restore("XDG_CONFIG_HOME", _config);
        std::filesystem::current_path(_workingDirectory);
    }
    UserFoldersIn(const UserFoldersIn&) = delete;
    UserFoldersIn& operator=(const UserFoldersIn&) = delete;

private:
    static void restore(const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QByteArray _data;
    QByteArray _config;
    std::filesystem::path _workingDirectory;
};
