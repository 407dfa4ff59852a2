#include "features/auth/presentation/back_heading.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/keyboard_conventions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

BackHeading::BackHeading(const QString& title, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    _back = new QPushButton(icon("arrow_back", AppColors::ink, 22), "");
    _back->setProperty("kind", "icon");
    _back->setCursor(Qt::PointingHandCursor);
    KeyboardConventions::markAsBackArrow(_back);
    connect(_back, &QPushButton::clicked, this, std::move(onBack));
    layout->addWidget(_back);
    layout->addWidget(styledLabel(title, TextStyle::headlineSmall), 1);
}
