#include "shared/widgets/tab_order.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace {

// Every Tab stop under `root`, in the order Tab reaches them now.
std::vector<QWidget*> tabStopsUnder(QWidget* root) {
    std::vector<QWidget*> stops;
    QWidget* window = root->window();
    for (QWidget* widget = window->nextInFocusChain(); widget != window; widget = widget->nextInFocusChain())
        if ((widget == root || root->isAncestorOf(widget)) && (widget->focusPolicy() & Qt::TabFocus))
            stops.push_back(widget);
    return stops;
}

} // namespace

void setTabOrderOf(const std::vector<QWidget*>& blocks) {
    QWidget* previous = nullptr;
    for (QWidget* block : blocks) {
        for (QWidget* stop : tabStopsUnder(block)) {
            if (previous)
                QWidget::setTabOrder(previous, stop);
            previous = stop;
        }
    }
}

bool focusFirstField(QWidget* root) {
    for (QWidget* stop : tabStopsUnder(root)) {
        if (isField(stop) && stop->isVisible() && stop->isEnabled()) {
            stop->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

bool isField(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QComboBox*>(widget);
}
