#include "shared/widgets/empty_state.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/icon_badge.h"
#include "shared/widgets/wrapping_label.h"

#include <QLabel>
#include <QPushButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

EmptyState::EmptyState(const QString& iconName, const QString& title, const QString& message,
                       QPushButton* action, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 32, 24, 32);
    layout->setSpacing(0);
    // Given more height than it needs (the room of an empty list), the block stays
    // together in the middle rather than spreading its lines apart.
    layout->addStretch(1);
    layout->addWidget(new IconBadge(iconName, AppColors::indigo, 64, this), 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    auto* heading = new WrappingLabel(title, this);
    setTextStyle(heading, TextStyle::titleMedium);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading, 0, Qt::AlignHCenter);
    if (!message.isEmpty()) {
        layout->addSpacing(6);
        auto* text = styledLabel(message, TextStyle::bodySmall, this);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        text->setMaximumWidth(messageWidth);
        // Centred by stretches, so that the wrapped text takes its full width and
        // the height that width needs.
        auto* line = new QHBoxLayout;
        line->addStretch(1);
        line->addWidget(text, 100);
        line->addStretch(1);
        layout->addLayout(line);
    }
    if (action) {
        layout->addSpacing(20);
        action->setParent(this);
        layout->addWidget(action, 0, Qt::AlignHCenter);
    }
    layout->addStretch(1);
}
