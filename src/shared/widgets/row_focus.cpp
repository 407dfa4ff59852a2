/*
 * Draws the look of a focused row and tests for the keys that open it, leaving the painter's state
 * as it was.
 */
#include "shared/widgets/row_focus.h"

#include "shared/theme/app_colors.h"

#include <QKeyEvent>
#include <QPainter>
#include <QRect>

void paintRowFocus(QPainter& painter, const QRect& row) {
    constexpr qreal penWidth = 1.6;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(row, AppColors::band);
    painter.setPen(QPen(AppColors::indigo, penWidth));
    painter.setBrush(Qt::NoBrush);
    // The inset of 2 is more than half the pen's width, 0.8, so the whole stroke stays inside the
    // row.
    painter.drawRoundedRect(QRectF(row).adjusted(2, 2, -2, -2), 8, 8);
    painter.restore();
}

bool opensRow(const QKeyEvent* event) {
    const int key = event->key();
    // The number pad's Enter carries KeypadModifier, so that flag is ignored.
    return (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}
