/*
 * Sets up an icon-only button that runs the given callback on each click and is marked through
 * KeyboardConventions as the back arrow.
 */
#include "shared/widgets/back_button.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/widgets/keyboard_conventions.h"

BackButton::BackButton(std::function<void()> onBack, QWidget* parent) : QPushButton(parent) {
    setProperty("kind", "icon");
    setIcon(::icon("arrow_back", AppColors::ink, 22));
    setToolTip("Back");
    setCursor(Qt::PointingHandCursor);
    KeyboardConventions::markAsBackArrow(this);
    connect(this, &QPushButton::clicked, this, std::move(onBack));
}
