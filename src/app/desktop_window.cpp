/*
 * Shows the application window at its starting size and ends the process on request.
 */
#include "app/desktop_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <cstdlib>

void prepareWindow(QWidget& window) {
    window.setWindowTitle("Quillmere");
    window.setMinimumSize(1100, 700);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(1360, 840), available));
    window.showMaximized();
    window.raise();
    window.activateWindow();
}

void quitApp() {
    // Runs exit handlers and static destructors but does not unwind the stack, so callers' locals
    // are not destroyed.
    std::exit(0);
}
