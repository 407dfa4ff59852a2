/*
 * Shows one registered business as a badge, its name and a flow of chips, with Remove and Open
 * buttons unless it is the open one. The constructor puts the buttons beside the text, and
 * resizeEvent moves the same button widget between the row and the text column as the width
 * changes. What the buttons do is left to the two callbacks.
 */
#include "features/businesses/presentation/business_entry_card.h"

#include "features/businesses/domain/businesses_text.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/flow_layout.h"
#include "shared/widgets/icon_badge.h"
#include "shared/widgets/status_chip.h"
#include "shared/widgets/wrapping_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct Kind {
    const char* icon;
    QColor colour;
};

Kind kindOf(const BusinessEntry& entry) {
    // The order matters: a test entry gets the test badge even when it is online as well.
    if (entry.isTest())
        return {"science", AppColors::amber};
    if (entry.isOnline())
        return {"cloud", AppColors::indigo};
    return {"storefront", AppColors::teal};
}

} // namespace

BusinessEntryCard::BusinessEntryCard(BusinessEntry entry, bool openNow, std::function<void()> open,
                                     std::function<void()> remove, QWidget* parent)
    : AppCard(nullptr, 16, parent), _entry(std::move(entry)) {
    // Reads _entry, because the entry parameter has already been moved from.
    const Kind kind = kindOf(_entry);
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new IconBadge(kind.icon, kind.colour, 44), 0, Qt::AlignVCenter);
    _lines = new QVBoxLayout;
    _lines->setSpacing(6);
    auto* name = new WrappingLabel(BusinessesText::name(_entry));
    setTextStyle(name, TextStyle::titleMedium);
    _lines->addWidget(name);
    _lines->addWidget(chips(openNow, kind.colour));
    row->addLayout(_lines, 1);
    _row = row;
    // The open business gets no buttons, so its callbacks are never called. Otherwise both must be
    // set, as the buttons call them without a check.
    if (!openNow) {
        _remove = new QPushButton("Remove");
        _remove->setProperty("kind", "text");
        connect(_remove, &QPushButton::clicked, this, [remove = std::move(remove)] { remove(); });
        _open = new QPushButton("Open");
        _open->setProperty("kind", "filled");
        connect(_open, &QPushButton::clicked, this, [open = std::move(open)] { open(); });
        _actions = new QWidget;
        auto* buttons = new QHBoxLayout(_actions);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(8);
        buttons->addStretch(1);
        buttons->addWidget(_remove);
        buttons->addWidget(_open);
        row->addWidget(_actions, 0, Qt::AlignVCenter);
    }
    setChild(body);
    // Set, so the layout's minimum (with the buttons beside) does not hold a phone's page wider.
    setMinimumWidth(Breakpoints::minimumFit);
}

// On a narrow card the buttons go below the name and chips, which keep the width.
void BusinessEntryCard::resizeEvent(QResizeEvent* event) {
    AppCard::resizeEvent(event);
    if (!_actions)
        return;
    constexpr int besideFrom = 560;
    // At 559 the buttons go below, at 560 they stay beside.
    const bool below = width() < besideFrom;
    // indexOf gives -1 while the buttons are in the row. The layouts are touched only when the
    // place has to change: at 500 wide with the buttons beside, true differs from false and they
    // move; the next resize to 480 finds them below and stops here.
    if (below == (_lines->indexOf(_actions) >= 0))
        return;
    if (below)
        _lines->addWidget(_actions);
    else
        _row->addWidget(_actions, 0, Qt::AlignVCenter);
}

QWidget* BusinessEntryCard::chips(bool openNow, const QColor& kindColour) const {
    auto* holder = new QWidget;
    auto* flow = new FlowLayout(holder, 6, 6);
    if (openNow)
        flow->addWidget(new StatusChip("Open now", AppColors::green));
    if (_entry.role())
        flow->addWidget(new StatusChip(QString::fromStdString(*_entry.role()), AppColors::violet));
    // Takes the badge's colour, so the chip and the badge match. For a test entry that is amber,
    // the same as the Test chip that follows.
    flow->addWidget(new StatusChip(_entry.isOnline() ? "Online" : "This PC only", kindColour));
    if (_entry.isTest())
        flow->addWidget(new StatusChip("Test", AppColors::amber));
    if (_entry.userEmail())
        flow->addWidget(styledLabel(QString::fromStdString(*_entry.userEmail()), TextStyle::bodySmall));
    return holder;
}
