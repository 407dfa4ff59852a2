/*
 * Lays out an icon badge with a value over its label on a card of fixed width. The value label
 * shows text shortened to fit, while its tooltip keeps the full text, and value() reads it back
 * from there.
 */
#include "features/contacts/presentation/info_tile.h"

#include "shared/theme/text_style.h"
#include "shared/widgets/icon_badge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int badgeSize = 44;

} // namespace

InfoTile::InfoTile(const QString& iconName, const QColor& colour, const QString& label, const QString& value,
                   QWidget* parent)
    : AppCard(nullptr, 16, parent), _colour(colour) {
    setFixedWidth(width);
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new IconBadge(iconName, colour, badgeSize));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    _value = styledLabel(value, TextStyle::titleMedium);
    _value->setMinimumWidth(0);
    // Ignoring the label's size hint keeps a long value from claiming more width than the layout
    // has.
    _value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // 250 less two paddings of 16, the badge of 44 and the spacing of 12 leaves 162 pixels. The
    // text is measured in the label's own font, so the style must be set first.
    const int room = width - 2 * 16 - badgeSize - 12;
    _value->setText(_value->fontMetrics().elidedText(value, Qt::ElideRight, room));
    _value->setToolTip(value);
    _label = styledLabel(label, TextStyle::bodySmall);
    texts->addWidget(_value);
    texts->addWidget(_label);
    row->addLayout(texts, 1);
    setChild(body);
}

QString InfoTile::label() const {
    return _label->text();
}

QString InfoTile::value() const {
    return _value->toolTip();
}
