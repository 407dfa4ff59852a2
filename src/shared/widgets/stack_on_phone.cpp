/*
 * Switches the direction of a box layout from a window-resize callback, by asking whether the
 * window of `watched` counts as a phone.
 */
#include "shared/widgets/stack_on_phone.h"

#include "shared/widgets/breakpoints.h"
#include "shared/widgets/window_resize_watcher.h"

#include <QBoxLayout>
#include <QPointer>

void stackOnPhone(QBoxLayout* row, QWidget* watched) {
    // The layout may be deleted before the callback's last run, so it is held in a QPointer and
    // checked.
    new WindowResizeWatcher(watched, [row = QPointer<QBoxLayout>(row), watched] {
        if (row)
            row->setDirection(Breakpoints::isPhone(watched) ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    });
}
