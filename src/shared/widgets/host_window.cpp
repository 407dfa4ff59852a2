/*
 * Climbs from a dialog to its parent's window until it meets a window that is no dialog, or a
 * dialog without a parent.
 */
#include "shared/widgets/host_window.h"

#include <QDialog>

QWidget* hostWindow(QWidget* widget) {
    QWidget* window = widget->window();
    while (qobject_cast<QDialog*>(window) && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}
