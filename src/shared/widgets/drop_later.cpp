/*
 * Hides and schedules deletion before clearing the caller's pointer; null is ignored.
 */
#include "shared/widgets/drop_later.h"

void dropLater(QPointer<QWidget>& widget) {
    if (!widget)
        return;
    widget->hide();
    widget->deleteLater();
    widget = nullptr;
}
