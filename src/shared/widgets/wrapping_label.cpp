#include "shared/widgets/wrapping_label.h"

#include "shared/widgets/breakpoints.h"

#include <QFontMetrics>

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
