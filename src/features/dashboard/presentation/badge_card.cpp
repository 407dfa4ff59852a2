/*
 * Builds a row with the badge on the left and two wrapping labels on the right, then gives it to
 * the AppCard base through setChild, since the base is constructed without a child.
 */
#include "features/dashboard/presentation/badge_card.h"

#include "shared/widgets/icon_badge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

BadgeCard::BadgeCard(const QString& iconName, QColor colour, const QString& top, TextStyle topStyle,
                     const QString& bottom, int badgeSize, QWidget* parent)
    : AppCard(nullptr, 16, parent) {
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new IconBadge(iconName, colour, badgeSize), 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    _top = styledLabel(top, topStyle);
    _top->setWordWrap(true);
    _bottom = styledLabel(bottom, TextStyle::bodySmall);
    _bottom->setWordWrap(true);
    lines->addWidget(_top);
    lines->addWidget(_bottom);
    // The stretch takes any spare height, so both labels stay together at the top beside the
    // badge.
    lines->addStretch(1);
    row->addLayout(lines, 1);
    setChild(body);
}
