/*
 * Registers a filter with HastyInputGuard that drops mouse presses on buttons inside the area and
 * passes everything else.
 */
#include "shared/widgets/press_hold.h"

#include "shared/widgets/hasty_input_guard.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPointer>
#include <QWidget>

void holdPresses(QWidget* area) {
    QPointer<QWidget> held(area);
    HastyInputGuard::watch(area, [held](QObject* target, QEvent* event) {
        using HastyInputGuard::Verdict;
        // Qt delivers the second press of a double click as MouseButtonDblClick, so both types are
        // tested.
        const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
        const auto* button = qobject_cast<QAbstractButton*>(target);
        return press && held && button && held->isAncestorOf(button) ? Verdict::drop : Verdict::pass;
    });
}
