/*
 * Paints a tinted rounded square and then centres a glyph from the icon font over it. One size
 * sets the widget, the corner radius and the glyph, so they stay in proportion.
 */
#include "shared/widgets/icon_badge.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"

#include <QPainter>

#include <cmath>

IconBadge::IconBadge(QString iconName, QColor colour, int size, QWidget* parent)
    : QWidget(parent), _icon(std::move(iconName)), _colour(colour), _size(size) {
    setFixedSize(size, size);
}

void IconBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::withOpacity(_colour, 0.14));
    const qreal radius = _size / 3.0;
    painter.drawRoundedRect(QRectF(0, 0, _size, _size), radius, radius);
    // Rounded to a whole number: a badge of 44 gives 22.88, so a glyph of 23.
    const int glyphSize = static_cast<int>(std::lround(_size * 0.52));
    painter.setFont(Icons::font(glyphSize));
    painter.setPen(_colour);
    painter.drawText(QRect(0, 0, _size, _size), Qt::AlignCenter, Icons::glyph(_icon));
}
