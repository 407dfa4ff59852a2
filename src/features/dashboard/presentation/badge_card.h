#pragma once

#include "shared/theme/text_style.h"
#include "shared/widgets/app_card.h"

#include <QColor>
#include <QString>

class QLabel;

// A card with a tinted icon badge beside two lines of text: the first line in the given
// style above the second in small type.
class BadgeCard : public AppCard {
    Q_OBJECT
public:
    BadgeCard(const QString& iconName, QColor colour, const QString& top, TextStyle topStyle,
              const QString& bottom, int badgeSize = 44, QWidget* parent = nullptr);

    QLabel* topLabel() const { return _top; }
    QLabel* bottomLabel() const { return _bottom; }

private:
    QLabel* _top;
    QLabel* _bottom;
};
