/*
 * Paints the logo resource through a rounded clip into a transparent pixmap; size 40 gives 80 x 80
 * device pixels.
 */
#include "shared/theme/app_logo.h"

#include <QPainter>
#include <QPainterPath>

QPixmap appLogo(int size, qreal cornerRadius) {
    const qreal ratio = 2.0;
    QPixmap result(QSize(size, size) * ratio);
    // Set before painting starts, so the coordinates below count logical pixels.
    result.setDevicePixelRatio(ratio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, size, size), cornerRadius, cornerRadius);
    painter.setClipPath(clip);
    painter.drawPixmap(QRect(0, 0, size, size), QPixmap(":/logo.png"));
    return result;
}
