#pragma once

#include <QColor>
#include <QString>

#include "shared/widgets/app_card.h"

class QLabel;

// One figure of the contact page: an icon badge in the colour beside the value, with
// the label in small type under it, on a card 250 wide.
class InfoTile : public AppCard {
    Q_OBJECT
public:
    static constexpr int width = 250;

    InfoTile(const QString& iconName, const QColor& colour, const QString& label, const QString& value,
             QWidget* parent = nullptr);

    QString label() const;
    QString value() const;
    QColor colour() const { return _colour; }

private:
    QColor _colour;
    QLabel* _label;
    QLabel* _value;
};
