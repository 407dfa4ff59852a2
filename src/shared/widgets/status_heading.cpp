#include "shared/widgets/status_heading.h"

#include "shared/widgets/back_button.h"
#include "shared/widgets/elided_label.h"

#include <QHBoxLayout>

StatusHeading::StatusHeading(const QString& title, TextStyle style, const ChipLook& chip,
                             std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), _title(new ElidedLabel(title)), _chip(new StatusChip(chip)) {
    setTextStyle(_title, style);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(new BackButton(std::move(onBack)));
    layout->addWidget(_title);
    layout->addWidget(_chip);
    layout->addStretch(1);
}
