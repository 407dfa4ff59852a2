#include "app/shell/biz_avatar.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

QWidget* shippedLogo(int size) {
    const qreal ratio = 2.0;
    QPixmap picture(QSize(size, size) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, size, size), size / 3.0, size / 3.0);
    painter.setClipPath(clip);
    painter.drawImage(QRect(0, 0, size, size), QImage(":/logo.png"));
    painter.end();
    auto* label = new QLabel;
    label->setPixmap(picture);
    label->setFixedSize(size, size);
    return label;
}

} // namespace

BizAvatar::BizAvatar(std::optional<std::string> logoPath, int size, QWidget* parent)
    : LocalImage(std::move(logoPath), size, size, shippedLogo(size), size / 3, parent) {
    setFixedSize(size, size);
}
