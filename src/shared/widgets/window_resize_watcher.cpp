/*
 * Runs a callback from one event filter set on the widget and on its window. A Show of the widget
 * looks its window up again, so the filter moves along when the widget does.
 */
#include "shared/widgets/window_resize_watcher.h"

#include <QEvent>

WindowResizeWatcher::WindowResizeWatcher(QWidget* widget, std::function<void()> onResize)
    : QObject(widget), _widget(widget), _onResize(std::move(onResize)) {
    widget->installEventFilter(this);
}

void WindowResizeWatcher::watchWindow() {
    QWidget* window = _widget->window();
    if (window == _window)
        return;
    // Where the widget is its own window, the filter set in the constructor has to stay, as it
    // brings the Show events.
    if (_window && _window != _widget)
        _window->removeEventFilter(this);
    _window = window;
    if (window != _widget)
        window->installEventFilter(this);
}

bool WindowResizeWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _widget && event->type() == QEvent::Show) {
        watchWindow();
        _onResize();
    } else if (watched == _window && event->type() == QEvent::Resize) {
        _onResize();
    }
    return false;
}
