#pragma once

#include "shared/widgets/app_card.h"

#include <QColor>
#include <QString>

#include <functional>

// One storage mode to start with: a badge, the title, what the mode means and an
// action line in the card's colour; a tap anywhere on the card chooses it.
class ModeCard : public AppCard {
    Q_OBJECT
public:
    ModeCard(const QString& iconName, const QColor& colour, const QString& title, const QString& description,
             const QString& actionLabel, std::function<void()> onTap, QWidget* parent = nullptr);
};
