/*
 * Makes push buttons that carry a "kind" property for the application's style to select on. A
 * style sheet of the button's own is added only when the caller passes a colour, so the others
 * follow the shared style entirely.
 */
#include "features/payroll/presentation/payroll_buttons.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/widgets/button_text.h"

namespace payroll_buttons {

namespace {

QPushButton* button(const QString& text, const char* kind, const QString& iconName, const QColor& iconColour) {
    auto* result = new QPushButton(asWritten(text));
    // Set before the button is first shown, as Qt does not restyle a widget by itself when a
    // property changes later.
    result->setProperty("kind", kind);
    result->setCursor(Qt::PointingHandCursor);
    if (!iconName.isEmpty())
        result->setIcon(icon(iconName, iconColour, 18));
    return result;
}

} // namespace

QPushButton* filled(const QString& text, const QString& iconName, std::optional<QColor> colour) {
    QPushButton* result = button(text, "filled", iconName, Qt::white);
    // darker(115) divides the colour's brightness by 1.15, so a value of 230 drops to 200 under
    // the pointer.
    if (colour)
        result->setStyleSheet(QString("QPushButton { background: %1; } QPushButton:hover { background: %2; }")
                                  .arg(colour->name(), colour->darker(115).name()));
    return result;
}

QPushButton* outlined(const QString& text, const QString& iconName) {
    return button(text, "outlined", iconName, AppColors::indigo);
}

QPushButton* text(const QString& text, const QString& iconName, std::optional<QColor> colour) {
    // A given colour tints icon and label alike; without one the icon is indigo and the label
    // keeps its kind's colour.
    QPushButton* result = button(text, "text", iconName, colour.value_or(AppColors::indigo));
    if (colour)
        result->setStyleSheet(QString("QPushButton { color: %1; }").arg(colour->name()));
    return result;
}

QPushButton* iconOnly(const QString& iconName, const QString& tooltip, int size) {
    auto* result = new QPushButton;
    result->setProperty("kind", "icon");
    result->setIcon(icon(iconName, AppColors::slate, size));
    result->setIconSize({size, size});
    result->setToolTip(tooltip);
    result->setCursor(Qt::PointingHandCursor);
    return result;
}

} // namespace payroll_buttons
