/*
 * Lays out a back button, a title and a status chip, and moves the chip between two rows as the
 * width changes. _top holds the three together, while _under is a second row that is empty until
 * the chip needs it. Each resize runs placeChip, which compares the width with what one row would
 * need.
 */
#include "shared/widgets/status_heading.h"

#include "shared/widgets/back_button.h"
#include "shared/widgets/elided_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

StatusHeading::StatusHeading(const QString& title, TextStyle style, const ChipLook& chip,
                             std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), _back(new BackButton(std::move(onBack))), _title(new ElidedLabel(title)),
      _chip(new StatusChip(chip)), _top(new QHBoxLayout), _under(new QHBoxLayout) {
    setTextStyle(_title, style);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    _top->setSpacing(12);
    _top->addWidget(_back);
    _top->addWidget(_title);
    _top->addWidget(_chip);
    _top->addStretch(1);
    column->addLayout(_top);
    // The second row is indented by the back button and one gap, so the chip starts level with the
    // title's left edge.
    _under->setContentsMargins(_back->sizeHint().width() + _top->spacing(), 0, 0, 0);
    _under->addStretch(1);
    column->addLayout(_under);
}

void StatusHeading::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChip();
}

void StatusHeading::placeChip() {
    // Size hints are used, not current widths, so the result does not depend on where the chip is
    // now. With hints of 40, 200 and 80 and two gaps of 12 the row needs 344: at 344 the chip
    // stays beside the title, at 343 it goes under.
    const int oneRow = _back->sizeHint().width() + _title->sizeHint().width() + _chip->sizeHint().width() +
                       2 * _top->spacing();
    QBoxLayout* home = width() >= oneRow ? _top : _under;
    // The chip is moved only when it is not in its row already. Index 2 is after the back button
    // and title, index 0 is before the stretch of the second row; inserting it takes it out of the
    // other layout.
    if (home->indexOf(_chip) < 0)
        home->insertWidget(home == _top ? 2 : 0, _chip);
}
