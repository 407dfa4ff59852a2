#pragma once

#include "shared/widgets/app_card.h"

#include <QColor>
#include <QString>

class ElidedLabel;
class QLabel;

// A figure on a card: the label in small type above the value. With an icon the tile
// leads with a badge in the colour and keeps the value in ink, a size smaller to leave
// the badge its room; without one the value itself is in the colour.
class InfoTile : public AppCard {
    Q_OBJECT
public:
    static constexpr int width = 230;

    InfoTile(const QString& label, const QString& value, const QColor& colour, const QString& iconName = {},
             QWidget* parent = nullptr);

    QString label() const;
    QString value() const;
    // For a value that is no figure (an e-mail address): the tile is no wider than its
    // room, and a value longer than that is cut with "…".
    void letValueBeCut();
    QColor colour() const { return _colour; }

private:
    QColor _colour;
    QLabel* _label;
    ElidedLabel* _value;
};
