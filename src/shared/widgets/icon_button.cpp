/*
 * Passes one size both to the icon and to the button's icon size, so the two have to change
 * together.
 */
#include "shared/widgets/icon_button.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"

#include <QPushButton>

QPushButton* iconButton(const QString& iconName, const QString& tooltip, int size, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setProperty("kind", "icon");
    button->setIcon(icon(iconName, AppColors::slate, size));
    button->setIconSize({size, size});
    button->setToolTip(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}
