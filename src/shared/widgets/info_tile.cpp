/*
 * Builds the whole tile in the constructor and fixes its width from the value's text; after that
 * the labels are only read back, or the width is loosened for a value that may be cut. The value
 * gets its text style before it is measured, because the font decides how much room it needs.
 */
#include "shared/widgets/info_tile.h"

#include "shared/theme/text_style.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/icon_badge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int badgeSize = 44;

} // namespace

InfoTile::InfoTile(const QString& label, const QString& value, const QColor& colour, const QString& iconName,
                   QWidget* parent)
    : AppCard(nullptr, 16, parent), _colour(colour) {
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    const bool badged = !iconName.isEmpty();
    if (badged)
        row->addWidget(new IconBadge(iconName, colour, badgeSize));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    _label = styledLabel(label, TextStyle::bodySmall);
    _value = new ElidedLabel(value);
    setTextStyle(_value, badged ? TextStyle::titleMedium : TextStyle::titleLarge);
    if (!badged)
        _value->setStyleSheet(QString("color: %1;").arg(colour.name()));
    _value->setToolTip(value);
    texts->addWidget(_label);
    texts->addWidget(_value);
    row->addLayout(texts, 1);
    setChild(body);
    // A figure is never cut: a tile whose value needs more than the usual width is wider.
    _value->ensurePolished();
    // The 16 is the padding handed to AppCard and has to change with it. Without an icon this is
    // 32; with one it is 32 + 44 + 12 = 88.
    const int valueLeft = 2 * 16 + (badged ? badgeSize + row->spacing() : 0);
    // `width` is the constant 230, which hides QWidget::width(). With a badge, a value 150 wide
    // needs 88 + 150 + 2 = 240 and widens the tile; one 100 wide needs 190 and leaves it at 230.
    setFixedWidth(std::max(width, valueLeft + _value->fontMetrics().horizontalAdvance(value) + 2));
}

QString InfoTile::label() const {
    return _label->text();
}

QString InfoTile::value() const {
    return _value->fullText();
}

void InfoTile::letValueBeCut() {
    _value->setProperty("freeText", true);
    // The fixed width set both limits. Lifting only the minimum keeps the old width as the
    // maximum.
    setMinimumWidth(0);
}
