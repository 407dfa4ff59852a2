#pragma once

#include "core/database/registry_controller.h"
#include "core/export/desktop_file_opener.h"
#include "core/export/file_export.h"
#include "core/platform/data_folder_lock.h"
#include "core/providers/app_context.h"
#include "core/ui_prefs/sidebar_collapsed.h"
#include "core/utils/clock.h"
#include "shared/screen_context.h"
#include "shared/widgets/qt_file_dialogs.h"

#include <QObject>
#include <QPointer>
#include <QStackedWidget>

#include <memory>
#include <optional>
#include <string>

class QMainWindow;
class QStackedWidget;
class Router;

// One run of the program inside its window: the registry, the application's container,
// the desktop seams and the router that puts the page of the current location on screen.
class QuillmereApp : public QObject {
    Q_OBJECT
public:
    QuillmereApp(QMainWindow& window, RegistryState registry, std::string deviceId, AppContextOptions options = {},
                 const Clock& clock = Clock::system());
    ~QuillmereApp() override;

    AppContext& context() { return _context; }
    Router& router() { return *_router; }
    ScreenContext& screens() { return _screens; }
    SidebarCollapsed& sidebar() { return _sidebar; }
    // Kept until the run ends, so no second copy works on the same data folder.
    void holdFolder(DataFolderLock lock) { _folderLock = std::move(lock); }

private:
    std::optional<DataFolderLock> _folderLock;
    RegistryController _registry;
    AppContext _context;
    SidebarCollapsed _sidebar;
    QtFileDialogs _dialogs;
    DesktopFileOpener _opener;
    FileExport _files;
    ScreenContext _screens;
    QPointer<QStackedWidget> _stack;
    std::unique_ptr<Router> _router;
};

// The start-up steps on the data folder (registry, staged restores, device id), then
// the window prepared and shown with the running application in it. A failure of the
// steps is raised with the window still hidden; while another copy of the program runs
// on the folder, AlreadyOpenException is raised before anything in it is touched.
std::unique_ptr<QuillmereApp> startQuillmere(QMainWindow& window, const std::string& dataFolder,
                                             AppContextOptions options = {}, const Clock& clock = Clock::system());
