/*
 * Sets up the Qt application, its theme and keyboard handling, starts Quillmere on the support
 * folder and runs the event loop.
 */
#include "app/main_window.h"
#include "app/quillmere_app.h"
#include "core/platform/app_files.h"
#include "core/platform/data_folder_lock.h"
#include "shared/theme/app_theme.h"
#include "shared/widgets/keyboard_conventions.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>
#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    AppTheme::light().apply(app);
    installKeyboardConventions(app);
    // Locals go in reverse order, so `quillmere` is destroyed before the window it was given, and
    // both before the QApplication.
    MainWindow window;
    std::unique_ptr<QuillmereApp> quillmere;
    try {
        quillmere = startQuillmere(window, AppFiles::supportDir());
    } catch (const AlreadyOpenException& error) {
        QMessageBox::information(nullptr, "Quillmere", QString::fromStdString(error.what()));
        return 0;
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, "Quillmere", QString::fromStdString(error.what()));
        return 1;
    }
    return app.exec();
}
