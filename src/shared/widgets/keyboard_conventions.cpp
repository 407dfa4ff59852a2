/*
 * Works as an event filter on the application, so it sees key presses and focus changes before the
 * widgets they are meant for. A handler that acts on a key returns true, which ends the event
 * there; otherwise the key goes on to its receiver as usual. The marks that pages set are kept on
 * the widgets themselves, as dynamic properties or a child object, and are looked up when a key
 * arrives, so they go when the widget goes. The filter itself holds nothing but the focus ring.
 */
#include "shared/widgets/keyboard_conventions.h"

#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/focus_ring.h"
#include "shared/widgets/tab_order.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>

namespace {

constexpr const char* backArrowProperty = "backArrow";
constexpr const char* tabStartProperty = "tabStart";
constexpr const char* answersEscapeProperty = "answersEscape";
constexpr const char* leaveCheckName = "leaveCheck";
constexpr const char* focusShownProperty = "focusShown";

// What a back arrow asks its page before Escape leaves it.
class LeaveCheck : public QObject {
public:
    // A child of the arrow, so it is found from there by name and destroyed along with it.
    // Whatever the callback captures has to stay valid until then.
    LeaveCheck(QObject* backArrow, std::function<bool()> hasUnsavedChanges)
        : QObject(backArrow), unsaved(std::move(hasUnsavedChanges)) {
        setObjectName(leaveCheckName);
    }

    const std::function<bool()> unsaved;
};

bool leavesUnsavedChanges(const QAbstractButton* back) {
    // The class has no Q_OBJECT, so a dynamic_cast is needed to recognise it. An arrow without a
    // check gives null here and counts as having nothing unsaved.
    const auto* check = dynamic_cast<const LeaveCheck*>(back->findChild<QObject*>(leaveCheckName, Qt::FindDirectChildrenOnly));
    return check && check->unsaved();
}

// Runs on after the key event has returned. The page may be destroyed while the question is open,
// so the arrow is held in a QPointer and tested again before the click.
QCoro::Task<> leaveIfConfirmed(QPointer<QAbstractButton> back) {
    const bool discard = co_await confirmDialog(back, "Discard changes", "What you entered on this page is not saved.",
                                                "Leave without saving?", true);
    if (discard && back)
        back->click();
}

// A dialog's first focus is where the program put it as it opened, however it arrives.
bool isFirstFocusOfDialog(QWidget* widget) {
    // Asking changes the answer: the first call for a dialog marks it, and later calls return
    // false, even if the same dialog object is closed and shown again.
    QWidget* window = widget->window();
    if (!qobject_cast<QDialog*>(window) || window->property(focusShownProperty).toBool())
        return false;
    window->setProperty(focusShownProperty, true);
    return true;
}

bool isReturn(const QKeyEvent* key) {
    // The keypad's Enter carries KeypadModifier, which is masked out so that it counts as Return;
    // with Shift or Control held, neither key does.
    const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

bool isPlainTab(const QKeyEvent* key) {
    return key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier;
}

bool isPlainEscape(const QKeyEvent* key) {
    return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
}

// Windows that answer Escape themselves: dialogs close, lists and calendars fold; and
// parts of a window marked to do so.
bool answersEscape(const QWidget* widget) {
    const QWidget* window = widget->window();
    if (qobject_cast<const QDialog*>(window) || window->windowType() == Qt::Popup)
        return true;
    // Starts at the widget itself and climbs, so one mark on a container covers everything inside
    // it.
    for (const QWidget* part = widget; part; part = part->parentWidget())
        if (part->property(answersEscapeProperty).toBool())
            return true;
    return false;
}

QAbstractButton* visibleBackArrow(QWidget* window) {
    // isVisible() is also false when an ancestor is hidden, which passes over arrows on pages that
    // are not showing.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->property(backArrowProperty).toBool() && button->isVisible() && button->isEnabled())
            return button;
    return nullptr;
}

QWidget* visibleTabStart(QWidget* window) {
    for (QWidget* content : window->findChildren<QWidget*>())
        if (content->property(tabStartProperty).toBool() && content->isVisible())
            return content;
    return nullptr;
}

} // namespace

KeyboardConventions::KeyboardConventions(QObject* parent) : QObject(parent) {}

void KeyboardConventions::markAsBackArrow(QWidget* button) {
    button->setProperty(backArrowProperty, true);
}

void KeyboardConventions::markAsTabStart(QWidget* content) {
    content->setProperty(tabStartProperty, true);
}

void KeyboardConventions::markAsAnsweringEscape(QWidget* part) {
    part->setProperty(answersEscapeProperty, true);
}

void KeyboardConventions::askBeforeLeaving(QWidget* backArrow, std::function<bool()> hasUnsavedChanges) {
    // Call once for an arrow, since the lookup reads a single check.
    new LeaveCheck(backArrow, std::move(hasUnsavedChanges));
}

bool KeyboardConventions::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (isReturn(key) && pressFocusedButton(watched))
            return true;
        if (isPlainEscape(key) && goBack(watched))
            return true;
        if (isPlainTab(key) && startTabInContent(watched))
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
    // Because the key is used up here, a dialog does not go on to press its default button as
    // well.
    button->click();
    return true;
}

bool KeyboardConventions::goBack(QObject* watched) {
    // An application filter also receives events for objects that are no widgets, such as a
    // QWindow, so the type is checked before the cast.
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (answersEscape(widget))
        return false;
    QWidget* window = widget->window();
    QAbstractButton* back = visibleBackArrow(window);
    if (!back)
        return false;
    if (leavesUnsavedChanges(back))
        leaveIfConfirmed(back);
    else
        back->click();
    // Escape counts as handled even while the question is still open and its answer unknown.
    return true;
}

// With nothing focused, keys go to the window itself.
bool KeyboardConventions::startTabInContent(QObject* watched) {
    if (!watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    // A Tab that a child left unhandled can reach the window too; focusWidget() is then set, and
    // the key keeps its normal course.
    if (!window->isWindow() || window->focusWidget())
        return false;
    QWidget* content = visibleTabStart(window);
    return content && focusFirstStop(content);
}

// A click shows where it went by itself; focus from Tab, a shortcut or the program does
// not. Coming back from a popup or another window keeps the ring where it was; a dialog
// that comes up shows where it put the focus.
void KeyboardConventions::showFocus(QWidget* widget, Qt::FocusReason reason) {
    // Asked on each focus change, since this call also marks the dialog. A dialog's first focus
    // can arrive with ActiveWindowFocusReason, which would otherwise be taken for a return from
    // another window.
    const bool opening = isFirstFocusOfDialog(widget);
    const bool returning =
        !opening && (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason);
    if (returning && _ring && _ring->target() == widget)
        return;
    // Tab to a plain button puts the ring on it; a click on the same button passes null to the
    // ring instead. A widget without a parent is ruled out, as the ring needs one to be created
    // in.
    const bool ringed = !returning && reason != Qt::MouseFocusReason && !drawsOwnFocus(widget) &&
                        widget->parentWidget();
    // The ring always stands in a window, and goes with the one it stands in.
    if (ringed && !_ring)
        _ring = new FocusRing(widget->parentWidget());
    if (_ring)
        _ring->follow(ringed ? widget : nullptr);
}

void installKeyboardConventions(QApplication& app) {
    // Call once for the application: each call adds another filter with a ring of its own.
    app.installEventFilter(new KeyboardConventions(&app));
}
