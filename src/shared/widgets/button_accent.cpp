/*
 * Recolours a button through its own style sheet, choosing the rules by the button's "kind"
 * property. That property must be set before the accent, and a second accent replaces the first.
 */
#include "shared/widgets/button_accent.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/widgets/action_button.h"

#include <QPushButton>

namespace {

bool isFilled(const QPushButton* button) {
    return button->property("kind").toString() == "filled";
}

} // namespace

void setButtonAccent(QPushButton* button, const QColor& colour) {
    if (!isFilled(button)) {
        button->setStyleSheet(QString("QPushButton { color: %1; }").arg(colour.name()));
        return;
    }
    // The hover shade divides the brightness by 1.15, so 230 becomes 200. The disabled shade is
    // written with its alpha, which the plain name() would drop.
    button->setStyleSheet(QString("QPushButton { background: %1; }"
                                  "QPushButton:hover, QPushButton:pressed { background: %2; }"
                                  "QPushButton:disabled { background: %3; }")
                              .arg(colour.name(), colour.darker(115).name(),
                                   AppColors::withOpacity(colour, 0.45).name(QColor::HexArgb)));
}

QPushButton* accentButton(const QString& text, const QString& iconName, const char* kind, const QColor& colour,
                          QWidget* parent) {
    QPushButton* button = actionButton(text, iconName, kind, parent);
    setButtonAccent(button, colour);
    // A style sheet's colour reaches the text but not the icon's pixels, so the icon is made again
    // in the accent.
    if (!iconName.isEmpty() && !isFilled(button))
        button->setIcon(icon(iconName, colour, 18));
    return button;
}
