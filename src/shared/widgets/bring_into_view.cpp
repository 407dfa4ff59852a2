/*
 * Defers the scroll by a zero timer, then scrolls the nearest scroll area above the widget, if
 * there is one.
 */
#include "shared/widgets/bring_into_view.h"

#include <QScrollArea>
#include <QTimer>

void bringIntoView(QWidget* widget) {
    // With the widget as context, its deletion cancels the call.
    QTimer::singleShot(0, widget, [widget] {
        for (QWidget* above = widget->parentWidget(); above; above = above->parentWidget()) {
            if (auto* scroll = qobject_cast<QScrollArea*>(above)) {
                scroll->ensureWidgetVisible(widget, 0, 16);
                return;
            }
        }
    });
}
