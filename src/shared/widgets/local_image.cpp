/*
 * Reads and decodes the file once, in the constructor, and keeps the result for the widget's life.
 * A missing path, a failed read and bytes that are no picture all end as a null image. That one
 * state then decides whether the fallback is visible, which size hint is given and whether
 * anything is painted.
 */
#include "shared/widgets/local_image.h"

#include "core/platform/app_files.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <exception>

namespace {

// The part of the picture that covers `box` once scaled to it in proportion, centred.
QRectF coveredPart(const QSize& picture, const QSizeF& box) {
    // A 200 x 100 picture in a 50 x 50 box scales to 100 x 50, a factor of 0.5, so the part is 100
    // x 100 starting at (50, 0). The picture must not be null, as its width is a divisor.
    const QSizeF scaled = QSizeF(picture).scaled(box, Qt::KeepAspectRatioByExpanding);
    const double factor = scaled.width() / picture.width();
    const QSizeF part(box.width() / factor, box.height() / factor);
    return {QPointF((picture.width() - part.width()) / 2, (picture.height() - part.height()) / 2), part};
}

} // namespace

LocalImage::LocalImage(std::optional<std::string> path, std::optional<int> width, std::optional<int> height,
                       QWidget* fallback, int cornerRadius, QWidget* parent)
    : QWidget(parent), _picture(load(path)), _fallback(fallback), _cornerRadius(cornerRadius) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (fallback) {
        // Added even when the picture shows, so that this widget owns it; while hidden it takes no
        // room in the layout.
        layout->addWidget(fallback);
        fallback->setVisible(!showsPicture());
    }
    if (width)
        setFixedWidth(*width);
    if (height)
        setFixedHeight(*height);
}

QImage LocalImage::decode(const std::vector<unsigned char>& bytes) {
    if (bytes.empty())
        return {};
    return QImage::fromData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

QImage LocalImage::load(const std::optional<std::string>& path) {
    if (!path || path->empty())
        return {};
    try {
        const auto bytes = AppFiles::readBytes(*path);
        return bytes ? decode(*bytes) : QImage();
    } catch (const std::exception&) {
        // An unreadable file shows the fallback, as a missing one does.
        return {};
    }
}

QSize LocalImage::sizeHint() const {
    // Uses the device-independent size, so a picture with a higher pixel ratio does not ask for a
    // larger box.
    if (showsPicture())
        return _picture.deviceIndependentSize().toSize();
    return _fallback ? _fallback->sizeHint() : QSize();
}

void LocalImage::paintEvent(QPaintEvent*) {
    if (!showsPicture())
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF box = rect();
    if (_cornerRadius > 0) {
        QPainterPath rounded;
        rounded.addRoundedRect(box, _cornerRadius, _cornerRadius);
        painter.setClipPath(rounded);
    }
    // The crop follows the widget's present size, so it is worked out again at each paint.
    painter.drawImage(box, _picture, coveredPart(_picture.size(), box.size()));
}
