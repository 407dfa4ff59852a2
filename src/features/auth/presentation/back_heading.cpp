/*
 * Puts a back button and a headline in one row without outer margins; the title takes the spare
 * width, and the click action passes to the button.
 */
#include "features/auth/presentation/back_heading.h"

#include "shared/theme/text_style.h"
#include "shared/widgets/back_button.h"

#include <QHBoxLayout>
#include <QLabel>

BackHeading::BackHeading(const QString& title, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    _back = new BackButton(std::move(onBack));
    layout->addWidget(_back);
    layout->addWidget(styledLabel(title, TextStyle::headlineSmall), 1);
}
