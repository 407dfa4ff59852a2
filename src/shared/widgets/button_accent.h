#pragma once

#include <QColor>
#include <QString>

class QPushButton;
class QWidget;

// Paints a button in a colour of meaning (green for money coming in, orange for money
// paid out, red for undoing) instead of the theme's indigo: a filled button's
// background, the text of the other kinds.
void setButtonAccent(QPushButton* button, const QColor& colour);

// A button of the theme (see `actionButton`) in the colour; the icon of a button
// that is not filled takes the colour too.
QPushButton* accentButton(const QString& text, const QString& iconName, const char* kind, const QColor& colour,
                          QWidget* parent = nullptr);
