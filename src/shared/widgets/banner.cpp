/*
 * Draws a tinted box around an icon and two labels, one for the plain part of a message and one
 * for its details. The constructor builds the labels and then fills them through setText, the one
 * place that splits a message. The error and info kinds only choose colours and icon.
 */
#include "shared/widgets/banner.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/wrapping_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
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
    // Held at the top, so the icon stays beside the first line when the text wraps.
    layout->addWidget(glyph, 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    _text = new WrappingLabel(QString(), this);
    _text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _text->setStyleSheet(QString("color: %1; font-size: 14px;").arg(textColour.name()));
    lines->addWidget(_text);
    _details = new WrappingLabel(QString(), this);
    _details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _details->setStyleSheet(QString("color: %1; font-size: 12px;").arg(textColour.name()));
    lines->addWidget(_details);
    layout->addLayout(lines, 1);
    // Comes last because setText writes to both labels.
    setText(text);
}

QString Banner::text() const { return _message; }

// The message is kept as given, since the labels hold only its parts and the details gain path
// breaks; text() therefore returns exactly what was set.
void Banner::setText(const QString& text) {
    _message = text;
    const MessageParts parts = messageParts(text);
    _text->setText(parts.plain);
    _details->setText(withPathBreaks(parts.details));
    _details->setVisible(!parts.details.isEmpty());
}

void Banner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::withOpacity(_colour, 0.4), 1));
    painter.setBrush(AppColors::withOpacity(_colour, 0.08));
    // A pen 1 wide is centred on its path, so the half-pixel inset keeps the whole border inside:
    // a box 200 wide is outlined from 0.5 to 199.5 and inked from 0 to 200.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

ErrorBanner::ErrorBanner(QString text, QWidget* parent)
    : Banner(std::move(text), AppColors::red, "error_outline", AppColors::red, parent) {}

InfoBanner::InfoBanner(QString text, QColor colour, QString iconName, QWidget* parent)
    : Banner(std::move(text), colour, std::move(iconName), AppColors::ink, parent) {}
