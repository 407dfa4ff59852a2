/*
 * Replaces a button's own style sheet with the given background and a darker shade for hovering.
 */
#include "features/accounting/presentation/button_accent.h"

#include <QPushButton>

void setButtonAccent(QPushButton* button, const QColor& colour) {
    button->setStyleSheet(QString("QPushButton { background: %1; } QPushButton:hover { background: %2; }")
                              .arg(colour.name(), colour.darker(115).name()));
}
