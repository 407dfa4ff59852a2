/*
 * Wires one run of the program together. startQuillmere takes the folder lock, prepares the files
 * and shows the window, then builds a QuillmereApp that takes over the registry and the lock. The
 * app fills the window with a page stack, and screens and shell navigate through its one router.
 */
#include "app/quillmere_app.h"

#include "app/desktop_window.h"
#include "app/shell/app_shell.h"
#include "core/database/startup_files.h"
#include "core/session/session_controller.h"
#include "routing/app_routes.h"
#include "routing/redirect_rule.h"
#include "routing/router.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/toast.h"
#include "shared/widgets/toast_area.h"

#include <QMainWindow>
#include <QStackedWidget>

namespace {

// The services and lists read the same clock as the screens.
AppContextOptions withClock(AppContextOptions options, const Clock& clock) {
    // Only the address is stored, so the clock must outlive whatever reads these options.
    options.clock = &clock;
    return options;
}

} // namespace

QuillmereApp::QuillmereApp(QMainWindow& window, RegistryState registry, std::string deviceId,
                           AppContextOptions options, const Clock& clock)
    : _registry(std::move(registry)), _context(_registry, std::move(deviceId), withClock(std::move(options), clock)),
      _sidebar(_registry.state().directory()), _dialogs(&window), _files(_dialogs, _opener, ToastArea::of(&window)),
      _screens{_context, _dialogs, _files, clock, {}}, _stack(new QStackedWidget) {
    window.setCentralWidget(_stack);
    // Reads the session at each call, so a refresh decides on the current state.
    const auto redirect = [this](const QString& path) { return redirectFor(_context.session().value(), path); };
    // _router is still null here; it is used only when the shell navigates.
    const auto shell = [this] {
        return new AppShell(_context, _sidebar, [this](const QString& path) { _router->go(path); });
    };
    _router = std::make_unique<Router>(*_stack, appRoutes(_screens), redirect, shell);
    // Set after the router exists, and before the first go("/") below.
    _screens.go = [this](const QString& path) { _router->go(path); };
    // Every change of what decides the way in asks the redirects again.
    connect(&_context.session(), &SessionController::changed, _router.get(), &Router::refresh);
    connect(&_registry, &RegistryController::changed, _router.get(), &Router::refresh);
    connect(&_context, &AppContext::businessChanged, _router.get(), &Router::refresh);
    connect(&_context.session(), &SessionController::listNotSaved, this, [&window](std::exception_ptr error) {
        const QString told = partlyDone("The books are open", "the list of businesses could not be updated", error);
        ToastArea::of(&window).show({.text = told.toStdString(), .width = 560, .persistent = true}, true);
    });
    _router->go("/");
}

QuillmereApp::~QuillmereApp() {
    // Pages hold references into the context: they go first.
    _router.reset();
    // The window owns the stack, so it would outlive this object; if the window deleted it first,
    // the QPointer is null and nothing happens.
    delete _stack.data();
}

std::unique_ptr<QuillmereApp> startQuillmere(QMainWindow& window, const std::string& dataFolder,
                                             AppContextOptions options, const Clock& clock) {
    // A local until holdFolder, so an exception before then destroys it on the way out.
    DataFolderLock lock(dataFolder);
    StartupFiles::Prepared prepared = StartupFiles::prepare(dataFolder);
    // Shown only once the folder is ours and ready, so a refusal stands alone.
    prepareWindow(window);
    // Read before the registry is moved away below; a missing id becomes an empty string.
    std::string deviceId = prepared.registry.deviceId().value_or("");
    auto app = std::make_unique<QuillmereApp>(window, std::move(prepared.registry), std::move(deviceId),
                                              std::move(options), clock);
    // _folderLock is the first member, so it is destroyed last, after the registry and the
    // context.
    app->holdFolder(std::move(lock));
    // Told once: the next start finds the failed restore already moved aside.
    if (!prepared.notices.empty()) {
        // Notices share one toast, a blank line between them: "A" and "B" become "A\n\nB".
        std::string text;
        for (const auto& notice : prepared.notices)
            text += (text.empty() ? "" : "\n\n") + notice;
        ToastArea::of(&window).show({.text = std::move(text), .width = 560, .persistent = true}, true);
    }
    return app;
}
