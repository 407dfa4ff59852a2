/*
 * Filters the application's input for a short while around a dialog's opening or closing, so that
 * the tail of a double click or a repeated Return does not act on what has just appeared. A shared
 * watcher times the interval and asks a rule about each key press and mouse button event; the two
 * guards differ only in their rule and in the watcher's owner.
 */
#include "shared/widgets/hasty_input_guard.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>

namespace {

using HastyInputGuard::Rule;
using HastyInputGuard::Verdict;

// Watches the application's input for the double-click interval after its making; the
// interval is read as each event comes, so a changed setting holds at once.
class InputWindow : public QObject {
public:
    // The owner is the parent, so a watcher goes with its dialog even if no further input comes.
    InputWindow(QObject* owner, Rule rule) : QObject(owner), _rule(std::move(rule)) {
        _since.start();
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (_stopped || !isInput(event))
            return false;
        // No timer runs: the first input after the interval ends the watch and goes through
        // untouched.
        if (_since.elapsed() >= QApplication::doubleClickInterval()) {
            stop();
            return false;
        }
        switch (_rule(watched, event)) {
        case Verdict::drop:
            // Returning true from a filter on the application keeps the event from its target
            // altogether.
            return true;
        case Verdict::stop:
            stop();
            return false;
        case Verdict::pass:
            return false;
        }
        return false;
    }

private:
    static bool isInput(const QEvent* event) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            return true;
        default:
            return false;
        }
    }

    void stop() {
        _stopped = true;
        QCoreApplication::instance()->removeEventFilter(this);
        // Deletion is deferred because stop is called from within this object's own eventFilter.
        deleteLater();
    }

    Rule _rule;
    QElapsedTimer _since;
    bool _stopped = false;
};

// Call it with key events only, as the cast is unchecked.
bool isReturn(const QEvent* event) {
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool isIn(const QObject* target, const QWidget* window) {
    return target->isWidgetType() && static_cast<const QWidget*>(target)->window() == window;
}

} // namespace

void HastyInputGuard::watch(QObject* owner, Rule rule) {
    new InputWindow(owner, std::move(rule));
}

void HastyInputGuard::guardOpening(QDialog* dialog) {
    QPointer<QDialog> guarded(dialog);
    watch(dialog, [guarded](QObject* target, QEvent* event) {
        if (!guarded || !isIn(target, guarded))
            return Verdict::pass;
        // Return and Enter are swallowed and the watch goes on, which also covers a key held down;
        // any other key shows that the user has moved on to the dialog and ends it.
        if (event->type() == QEvent::KeyPress)
            return isReturn(event) ? Verdict::drop : Verdict::stop;
        // The second press of a double click arrives as a double-click event, so it passes without
        // ending the watch.
        return event->type() == QEvent::MouseButtonPress ? Verdict::stop : Verdict::pass;
    });
}

void HastyInputGuard::guardClosing(const QDialog* dialog, QPoint clickedAt) {
    // A window that opens afterwards, such as the next dialog, was never under it.
    QList<QPointer<QWidget>> under;
    // The windows are listed now, not when the click comes, and held by QPointer since one may be
    // deleted meanwhile.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != dialog && window->isVisible())
            under.append(window);
    // The application owns this watcher because the dialog may be gone before the interval ends.
    watch(QCoreApplication::instance(), [clickedAt, under](QObject* target, QEvent* event) {
        if (!target->isWidgetType() || event->type() == QEvent::KeyPress)
            return Verdict::pass;
        // With key presses returned above, the watcher lets only mouse button events get this far,
        // so the cast holds.
        const QPoint at = static_cast<const QMouseEvent*>(event)->globalPosition().toPoint();
        // Manhattan length adds both offsets: a click 3 pixels across and 1 down from the first
        // counts as 4.
        const bool near = (at - clickedAt).manhattanLength() <= QApplication::styleHints()->mouseDoubleClickDistance();
        const bool wasUnder = under.contains(static_cast<QWidget*>(target)->window());
        return wasUnder && near ? Verdict::drop : Verdict::pass;
    });
}
