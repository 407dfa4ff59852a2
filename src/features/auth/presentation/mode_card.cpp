/*
 * Stacks a badge, a title, a wrapped description and an action line into one column and hands it
 * to the card base class. The action line is plain labels; the tap action belongs to the card as a
 * whole.
 */
#include "features/auth/presentation/mode_card.h"

#include "shared/theme/icons.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/icon_badge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QWidget* actionRow(const QString& label, const QColor& colour) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* text = new QLabel(label);
    // The colour is written into the style sheet as "#rrggbb", so red 20, green 184, blue 166
    // becomes "#14b8a6".
    text->setStyleSheet(QString("color: %1; font-weight: 700; background: transparent;").arg(colour.name()));
    layout->addWidget(text);
    auto* arrow = new QLabel;
    arrow->setPixmap(Icons::pixmap("arrow_forward", colour, 18));
    layout->addWidget(arrow);
    // The stretch takes the spare width, which keeps the arrow right behind the text.
    layout->addStretch(1);
    return row;
}

QWidget* cardContent(const QString& iconName, const QColor& colour, const QString& title,
                     const QString& description, const QString& actionLabel) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Left alignment keeps the badge from being stretched across the column.
    layout->addWidget(new IconBadge(iconName, colour, 52), 0, Qt::AlignLeft);
    layout->addSpacing(16);
    layout->addWidget(styledLabel(title, TextStyle::titleMedium));
    layout->addSpacing(8);
    auto* about = styledLabel(description, TextStyle::bodySmall);
    about->setWordWrap(true);
    layout->addWidget(about);
    layout->addSpacing(18);
    layout->addWidget(actionRow(actionLabel, colour));
    // A card stretched to its neighbour's height keeps its text at the top.
    layout->addStretch(1);
    return column;
}

} // namespace

// The content is built first, since the base class takes the finished widget in its constructor.
ModeCard::ModeCard(const QString& iconName, const QColor& colour, const QString& title,
                   const QString& description, const QString& actionLabel, std::function<void()> onTap,
                   QWidget* parent)
    : AppCard(cardContent(iconName, colour, title, description, actionLabel), 20, parent) {
    setTapAction(std::move(onTap));
}
