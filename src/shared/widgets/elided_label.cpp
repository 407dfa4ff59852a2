#include "shared/widgets/elided_label.h"

#include "shared/widgets/display_text.h"

#include <QFontMetrics>
#include <QResizeEvent>

ElidedLabel::ElidedLabel(QString text, QWidget* parent, Qt::TextElideMode mode)
    : QLabel(text, parent), _full(std::move(text)), _mode(mode) {
    setToolTip(_full);
}

void ElidedLabel::setFullText(const QString& text) {
    _full = text;
    setToolTip(text);
    setText(text);
    updateGeometry();
    if (isVisible())
        elide();
}

// Asks for the whole text, so that a cut title grows back when there is room again.
QSize ElidedLabel::sizeHint() const {
    return {fontMetrics().horizontalAdvance(_full) + 2, QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

// A text style set later changes the font, and with it where the text is cut.
void ElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (isVisible() && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        elide();
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide() {
    setText(_mode == Qt::ElideRight ? elidedAtEnd(fontMetrics(), _full, width())
                                    : fontMetrics().elidedText(_full, _mode, width()));
}
