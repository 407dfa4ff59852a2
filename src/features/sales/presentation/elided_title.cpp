#include "features/sales/presentation/elided_title.h"

#include <QFontMetrics>
#include <QResizeEvent>

ElidedTitle::ElidedTitle(QString text, QWidget* parent) : QLabel(text, parent), _full(std::move(text)) {
    setToolTip(_full);
}

// Asks for the whole text, so that a cut title grows back when there is room again.
QSize ElidedTitle::sizeHint() const {
    return {fontMetrics().horizontalAdvance(_full) + 2, QLabel::sizeHint().height()};
}

QSize ElidedTitle::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

void ElidedTitle::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

// The style sheet sets the font after construction, so the cut is made at each resize.
void ElidedTitle::elide() {
    setText(fontMetrics().elidedText(_full, Qt::ElideRight, width()));
}
