/*
 * Stacks the widgets in list order in a new widget without a parent; it becomes their parent, and
 * the caller must place it.
 */
#include "shared/widgets/column_of.h"

#include <QVBoxLayout>
#include <QWidget>

QWidget* columnOf(const QList<QWidget*>& widgets, int spacing) {
    auto* result = new QWidget;
    auto* layout = new QVBoxLayout(result);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return result;
}
