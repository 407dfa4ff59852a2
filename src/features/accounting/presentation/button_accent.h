#pragma once

#include <QColor>

class QPushButton;

// Paints a filled button in a colour of meaning (orange for money paid out) instead
// of the theme's indigo.
void setButtonAccent(QPushButton* button, const QColor& colour);
