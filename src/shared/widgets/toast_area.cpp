/*
 * Keeps at most one floating message on a window and moves it when the window is resized. Showing
 * a message first dismisses the one before, then builds the box, wires its buttons, places it and
 * links it into the Tab order. The close button, the action, the timer and the next message all
 * end in dismiss(), which clears the shared pointer to the current box.
 */
#include "shared/widgets/toast_area.h"

#include "shared/theme/app_colors.h"
#include "shared/widgets/host_window.h"
#include "shared/widgets/toast.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int sideMargin = 12;
constexpr int bottomGap = 24;

} // namespace

// The limit itself still counts as narrow: 520 gives 496, while 521 gives 460.
int toastWidth(double windowWidth) {
    if (windowWidth > 520)
        return 460;
    return static_cast<int>(windowWidth) - 2 * sideMargin;
}

ToastArea::ToastArea(QWidget* window) : QObject(window), _window(window) { window->installEventFilter(this); }

ToastArea& ToastArea::of(QWidget* widget) {
    QWidget* window = hostWindow(widget);
    // Direct children only, so that an area belonging to a window nested deeper is not taken for
    // this one's.
    if (auto* area = window->findChild<ToastArea*>(QString(), Qt::FindDirectChildrenOnly))
        return *area;
    return *new ToastArea(window);
}

void ToastArea::show(FloatingMessage message) { show(std::move(message), false); }

void ToastArea::show(FloatingMessage message, bool error) {
    dismiss();
    const QString actionLabel = message.action ? QString::fromStdString(message.actionLabel) : QString();
    auto* shown = new Toast(QString::fromStdString(message.text), error ? AppColors::red : AppColors::ink,
                            actionLabel, message.persistent, _window);
    _current = shown;
    _requestedWidth = message.width;
    connect(shown, &Toast::actionTriggered, this, [this, action = std::move(message.action)] { runAction(action); });
    connect(shown, &Toast::closeRequested, this, &ToastArea::dismiss);
    if (!message.persistent) {
        // The box is the timer's context, so the timer dies with it; the comparison covers a box
        // already replaced but still waiting to be deleted.
        QTimer::singleShot(_displayTime, shown, [this, shown] {
            if (_current == shown)
                dismiss();
        });
    }
    place();
    shown->show();
    shown->raise();
    followTheFocus(shown);
}

// A message's buttons stand in the Tab order right after the control that had the focus
// (the one that led to the message), not wherever the window's chain happens to end.
void ToastArea::followTheFocus(Toast* shown) {
    QWidget* previous = QApplication::focusWidget();
    if (!previous || previous->window() != _window)
        return;
    for (QWidget* button : {static_cast<QWidget*>(shown->actionButton()), static_cast<QWidget*>(shown->closeButton())}) {
        if (!button)
            continue;
        QWidget::setTabOrder(previous, button);
        previous = button;
    }
}

void ToastArea::showText(const QString& text, bool error) {
    show(FloatingMessage{.text = text.toStdString()}, error);
}

void ToastArea::dismiss() {
    if (!_current)
        return;
    // Deleted later: the message may be going away from inside one of its own buttons.
    _current->hide();
    _current->deleteLater();
    // Cleared at once, since the guarded pointer would otherwise stay set until the deferred
    // deletion.
    _current = nullptr;
}

void ToastArea::runAction(const std::function<void()>& action) {
    // Removed first, so that a message the action shows is not taken away with it.
    const auto run = action;
    // The callable passed in belongs to the box's own connection; the copy no longer depends on
    // how long the box lives.
    dismiss();
    if (run)
        run();
}

void ToastArea::place() {
    if (!_current)
        return;
    const int room = _window->width() - 2 * sideMargin;
    const int width = _requestedWidth > 0 ? std::min(_requestedWidth, room) : toastWidth(_window->width());
    QLayout* layout = _current->layout();
    // The text wraps, so the height is asked for at the final width.
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
    // On a 600 by 400 window with no requested width, a box 50 high is 460 wide and stands at x
    // 70, y 326.
    _current->setGeometry((_window->width() - width) / 2, _window->height() - bottomGap - height, width, height);
    _current->raise();
}

bool ToastArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _window && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

void toast(QWidget* context, const QString& text, bool error) { ToastArea::of(context).showText(text, error); }
