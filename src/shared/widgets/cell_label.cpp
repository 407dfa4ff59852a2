/*
 * Paints one line of cell text, either onto a table's painter or as a widget of its own. Both ways
 * end in the same static paint, so they look alike.
 */
#include "shared/widgets/cell_label.h"

#include "shared/theme/app_colors.h"
#include "shared/widgets/display_text.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

CellLabel::CellLabel(Cell cell, QWidget* parent) : QWidget(parent), _cell(std::move(cell)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Measuring and painting both take their font from here; text measured in another weight would be
// cut at the wrong place.
QFont CellLabel::textFont(const QFont& base, bool bold) {
    QFont font = base;
    font.setWeight(bold ? QFont::DemiBold : QFont::Normal);
    return font;
}

QString CellLabel::shownText(const Cell& cell, const QFont& base, int width) {
    return elidedAtEnd(QFontMetrics(textFont(base, cell.bold)), cell.text, width);
}

void CellLabel::paint(QPainter& painter, const QRect& area, const Cell& cell, const QFont& base) {
    const QString shown = shownText(cell, base, area.width());
    // A table passes the same painter on from cell to cell, so the font and pen set here must not
    // leak into the next one.
    painter.save();
    painter.setFont(textFont(base, cell.bold));
    painter.setPen(cell.color.value_or(AppColors::ink));
    painter.drawText(
        area, (cell.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter.restore();
}

QSize CellLabel::sizeHint() const {
    // Rounded up: a width rounded down would cut the last letter off with an ellipsis.
    const QFontMetricsF metrics(textFont(font(), _cell.bold));
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(_cell.text))),
            static_cast<int>(std::ceil(metrics.height()))};
}

QSize CellLabel::minimumSizeHint() const {
    const QFontMetrics metrics(textFont(font(), _cell.bold));
    // Leaves room for the ellipsis character alone, so a layout may squeeze the label far below
    // its full text.
    return {metrics.horizontalAdvance(QChar(0x2026)), metrics.height()};
}

void CellLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), _cell, font());
}
