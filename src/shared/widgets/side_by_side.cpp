#include "shared/widgets/side_by_side.h"

#include <QHBoxLayout>
#include <QWidget>

QWidget* sideBySide(const QList<QWidget*>& widgets) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    for (QWidget* widget : widgets)
        layout->addWidget(widget, 1, Qt::AlignTop);
    return row;
}
