#include "shared/widgets/banner.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/widgets/wrapping_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

Banner::Banner(QString text, QColor colour, QString iconName, QColor textColour, QWidget* parent)
    : QFrame(parent), _colour(colour) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);
    auto* glyph = new QLabel(this);
    glyph->setPixmap(Icons::pixmap(iconName, colour, 20));
    glyph->setFixedSize(20, 20);
    layout->addWidget(glyph, 0, Qt::AlignTop);
    _text = new WrappingLabel(std::move(text), this);
    _text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _text->setStyleSheet(QString("color: %1; font-size: 14px;").arg(textColour.name()));
    layout->addWidget(_text, 1);
}

QString Banner::text() const { return _text->text(); }

void Banner::setText(const QString& text) { _text->setText(text); }

void Banner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::withOpacity(_colour, 0.4), 1));
    painter.setBrush(AppColors::withOpacity(_colour, 0.08));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

ErrorBanner::ErrorBanner(QString text, QWidget* parent)
    : Banner(std::move(text), AppColors::red, "error_outline", AppColors::red, parent) {}

InfoBanner::InfoBanner(QString text, QColor colour, QString iconName, QWidget* parent)
    : Banner(std::move(text), colour, std::move(iconName), AppColors::ink, parent) {}
