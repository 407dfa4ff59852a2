/*
 * Creates push buttons whose look comes from the style sheet's kind rules.
 */
#include "shared/widgets/action_button.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/widgets/button_text.h"

#include <QPushButton>

#include <cstring>

QPushButton* actionButton(const QString& text, const QString& iconName, const char* kind, QWidget* parent) {
    auto* button = new QPushButton(asWritten(text), parent);
    button->setProperty("kind", kind);
    // Keeps Enter in a dialog for the default button, even while this one has the focus.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    if (!iconName.isEmpty())
        button->setIcon(icon(iconName, std::strcmp(kind, "filled") == 0 ? Qt::white : AppColors::indigo, 18));
    return button;
}
