/*
 * Builds a new row widget around the given widgets through one shared helper; the stacking variant
 * also hands the row's layout to stackOnPhone, which turns its direction.
 */
#include "shared/widgets/side_by_side.h"

#include "shared/widgets/stack_on_phone.h"

#include <QHBoxLayout>
#include <QWidget>

namespace {

QHBoxLayout* rowLayout(QWidget* row, const QList<QWidget*>& widgets) {
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    // Adding a widget makes the row its parent, so the row deletes it.
    for (QWidget* widget : widgets)
        layout->addWidget(widget, 1, Qt::AlignTop);
    return layout;
}

} // namespace

// The row comes back without a parent, so the caller has to place it.
QWidget* sideBySide(const QList<QWidget*>& widgets) {
    auto* row = new QWidget;
    rowLayout(row, widgets);
    return row;
}

QWidget* sideBySideStackedOnPhone(const QList<QWidget*>& widgets) {
    auto* row = new QWidget;
    stackOnPhone(rowLayout(row, widgets), row);
    return row;
}
