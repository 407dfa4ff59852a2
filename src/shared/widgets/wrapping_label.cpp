#include "shared/widgets/wrapping_label.h"

#include "shared/widgets/breakpoints.h"

#include <QFontMetrics>
#include <QResizeEvent>

#include <algorithm>
#include <climits>

WrappingLabel::WrappingLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setWordWrap(true);
}

QSize WrappingLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    const int extra = margins.left() + margins.right() + 2 * margin();
    const int oneLine = fontMetrics().boundingRect(QRect(0, 0, INT_MAX / 2, INT_MAX / 2), Qt::AlignLeft, text()).width();
    const int width = oneLine + extra + 1;
    return {width, heightForWidth(width)};
}

QSize WrappingLabel::minimumSizeHint() const {
    const QSize wrapped = QLabel::minimumSizeHint();
    return {std::min(wrapped.width(), Breakpoints::minimumFit), wrapped.height()};
}

// Layouts that lay a label out by its hint alone (a scrolled page, an aligned column,
// a header capped at its hint) would give it the height of one line: the height its
// lines need at the width it has is its minimum, kept as the width or the text changes.
// QLabel counts its minimum height in the height it gives for a width, so the lines are
// measured with the held height let go; else it would never come down as the label widens.
void WrappingLabel::holdLines() {
    if (_measured.width == width() && _measured.text == text() && _measured.font == font())
        return;
    _measured = {text(), width(), font()};
    setMinimumHeight(0);
    setMinimumHeight(std::max(heightForWidth(width()), 0));
}

void WrappingLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    holdLines();
}

// A new text is painted before anything else shows it.
void WrappingLabel::paintEvent(QPaintEvent* event) {
    holdLines();
    QLabel::paintEvent(event);
}
