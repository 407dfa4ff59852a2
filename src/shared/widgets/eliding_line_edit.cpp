#include "shared/widgets/eliding_line_edit.h"

#include "shared/widgets/display_text.h"

#include <QFocusEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

// A line edit keeps its text this far inside its contents at each side.
constexpr int sideMargin = 2;

} // namespace

ElidingLineEdit::ElidingLineEdit(QWidget* parent) : QLineEdit(parent) {}

QString ElidingLineEdit::shownText() const {
    return _inUse ? text() : elidedAtEnd(fontMetrics(), text(), textRect().width());
}

// The text box's own painting, with the cut text drawn where its text would stand.
void ElidingLineEdit::paintEvent(QPaintEvent* event) {
    const QString shown = shownText();
    if (shown == text()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const Qt::Alignment across = QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    painter.setPen(palette().text().color());
    painter.drawText(textRect(), across | Qt::AlignTop, shown);
}

// Where the text box lays its line of text: across its contents, and as high as the
// font's line, centred in them.
QRect ElidingLineEdit::textRect() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents =
        style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    const QFontMetrics metrics = fontMetrics();
    const int lineHeight = std::max(metrics.boundingRect(text()).height(), metrics.height());
    const int top = contents.y() + (contents.height() - lineHeight + 1) / 2;
    return {contents.x() + sideMargin, top, contents.width() - 2 * sideMargin, lineHeight};
}

void ElidingLineEdit::focusInEvent(QFocusEvent* event) {
    _inUse = true;
    QLineEdit::focusInEvent(event);
    update();
}

void ElidingLineEdit::focusOutEvent(QFocusEvent* event) {
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        _inUse = false;
    QLineEdit::focusOutEvent(event);
    update();
}
