#include "shared/widgets/keyboard_conventions.h"

#include "shared/widgets/focus_ring.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>

namespace {

constexpr const char* backArrowProperty = "backArrow";

bool isReturn(const QKeyEvent* key) {
    const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

bool isPlainEscape(const QKeyEvent* key) {
    return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
}

// Windows that answer Escape themselves: dialogs close, lists and calendars fold.
bool answersEscape(const QWidget* window) {
    return qobject_cast<const QDialog*>(window) || window->windowType() == Qt::Popup;
}

QAbstractButton* visibleBackArrow(QWidget* window) {
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->property(backArrowProperty).toBool() && button->isVisible() && button->isEnabled())
            return button;
    return nullptr;
}

} // namespace

KeyboardConventions::KeyboardConventions(QObject* parent) : QObject(parent) {}

void KeyboardConventions::markAsBackArrow(QWidget* button) {
    button->setProperty(backArrowProperty, true);
}

bool KeyboardConventions::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (isReturn(key) && pressFocusedButton(watched))
            return true;
        if (isPlainEscape(key) && goBack(watched))
            return true;
        break;
    }
    case QEvent::FocusIn:
        if (watched->isWidgetType())
            showFocus(static_cast<QWidget*>(watched), static_cast<const QFocusEvent*>(event)->reason());
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool KeyboardConventions::pressFocusedButton(QObject* watched) {
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || !button->isEnabled() || !button->isVisible())
        return false;
    button->click();
    return true;
}

bool KeyboardConventions::goBack(QObject* watched) {
    if (!watched->isWidgetType())
        return false;
    QWidget* window = static_cast<QWidget*>(watched)->window();
    if (answersEscape(window))
        return false;
    QAbstractButton* back = visibleBackArrow(window);
    if (!back)
        return false;
    back->click();
    return true;
}

// A click shows where it went by itself; focus from Tab, a shortcut or the program does
// not. Coming back from a popup or another window keeps the ring where it was.
void KeyboardConventions::showFocus(QWidget* widget, Qt::FocusReason reason) {
    const bool returning = reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
    if (returning && _ring && _ring->target() == widget)
        return;
    const bool ringed = !returning && reason != Qt::MouseFocusReason && !drawsOwnFocus(widget) &&
                        widget->parentWidget();
    // The ring always stands in a window, and goes with the one it stands in.
    if (ringed && !_ring)
        _ring = new FocusRing(widget->parentWidget());
    if (_ring)
        _ring->follow(ringed ? widget : nullptr);
}

void installKeyboardConventions(QApplication& app) {
    app.installEventFilter(new KeyboardConventions(&app));
}
