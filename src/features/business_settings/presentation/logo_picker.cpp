/*
 * Paints a square, focusable tile and lays one image widget over it. Both the constructor and
 * later callers go through setPath, which throws the image widget away and builds another with its
 * own placeholder.
 */
#include "features/business_settings/presentation/logo_picker.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/local_image.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int cornerRadius = 14;

QWidget* placeholder() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addStretch(1);
    auto* glyph = new QLabel;
    glyph->setPixmap(Icons::pixmap("add_a_photo", AppColors::slate, 28));
    layout->addWidget(glyph, 0, Qt::AlignHCenter);
    layout->addWidget(styledLabel("Add logo", TextStyle::bodySmall), 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return box;
}

} // namespace

LogoPicker::LogoPicker(std::optional<std::string> path, QWidget* parent) : QAbstractButton(parent) {
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    setToolTip("Add logo");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Needs the layout made above, since setPath adds the image to it.
    setPath(std::move(path));
}

void LogoPicker::setPath(std::optional<std::string> path) {
    _path = std::move(path);
    // Deleting the widget also takes it out of the layout, so the tile holds one image at a time.
    // On the first call the pointer is null and nothing happens.
    delete _image;
    _image = new LocalImage(_path, side, side, placeholder(), cornerRadius, this);
    // The tile itself takes the clicks, wherever on it they land.
    _image->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout()->addWidget(_image);
}

void LogoPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(hasFocus() ? AppColors::indigo : AppColors::border, 1));
    painter.setBrush(AppColors::band);
    // The half-pixel inset centres the 1-pixel pen on whole pixels: a 110 tile gets an outline
    // from 0.5 to 109.5, sharp and not cut off at the edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
}
