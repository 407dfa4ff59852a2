#pragma once

#include <QString>

#include <functional>

class AppContext;
class Clock;
class FileDialogs;
class FileExport;

// What every screen is handed: the application's container, the desktop seams (file
// dialogs, saved files, the clock) and the way to another page.
struct ScreenContext {
    AppContext& app;
    FileDialogs& dialogs;
    FileExport& files;
    const Clock& clock;
    // Replaces the current location with the given path and query.
    std::function<void(const QString&)> go;
};
