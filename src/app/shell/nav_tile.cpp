/*
 * Paints one clickable entry of the side menu and leaves click handling to the button base class.
 * Selection and folding are fixed at construction, so another location or fold state needs a new
 * tile. The hover flag is the one thing that changes later: the enter and leave handlers set it
 * and ask for a repaint, and the paint handler reads all three to choose background, colours and
 * layout.
 */
#include "app/shell/nav_tile.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/widgets/bring_into_view.h"

#include <QFocusEvent>
#include <QPainter>

NavTile::NavTile(NavItem item, bool selected, bool collapsed, QWidget* parent)
    : QAbstractButton(parent), _item(std::move(item)), _selected(selected), _collapsed(collapsed) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(_item.label);
    if (collapsed)
        setToolTip(_item.label);
}

// Expanded entries are a little lower, so that the whole list stands in view down to the
// smallest window the desktop allows.
QSize NavTile::sizeHint() const { return _collapsed ? QSize(56, 44) : QSize(226, 38); }

void NavTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Two pixels stay free above and below, so tiles stacked without spacing show a gap of four.
    const QRectF box = QRectF(rect()).adjusted(0, 2, 0, -2);
    if (_selected || _hovered) {
        painter.setPen(Qt::NoPen);
        // Selection wins over hover: a selected tile keeps 0.10 with the pointer on it.
        painter.setBrush(AppColors::withOpacity(Qt::white, _selected ? 0.10 : 0.05));
        painter.drawRoundedRect(box, 10, 10);
    }
    const QColor iconColour = _selected ? _item.colour : AppColors::withOpacity(Qt::white, 0.54);
    const int iconSize = _collapsed ? 22 : 20;
    const QRect iconBox = _collapsed ? rect() : QRect(14, 0, iconSize, height());
    painter.setFont(Icons::font(iconSize));
    painter.setPen(iconColour);
    painter.drawText(iconBox, Qt::AlignCenter, Icons::glyph(_item.icon));
    if (_collapsed)
        return;
    QFont font = this->font();
    font.setPixelSize(14);
    font.setWeight(_selected ? QFont::Bold : QFont::Medium);
    painter.setFont(font);
    painter.setPen(_selected ? QColor(Qt::white) : AppColors::withOpacity(Qt::white, 0.70));
    // The text starts at 14 + 20 + 12 = 46 and stops 10 before the right edge. At the hinted width
    // of 226 that leaves 170 pixels, and a longer label ends in an ellipsis.
    const QRect text(14 + iconSize + 12, 0, width() - (14 + iconSize + 12) - 10, height());
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(_item.label, Qt::ElideRight, text.width()));
}

// Tab into a menu too short for its list scrolls to the entry it reaches; a click
// leaves the list where it is.
void NavTile::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason)
        bringIntoView(this);
}

void NavTile::enterEvent(QEnterEvent* event) {
    _hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void NavTile::leaveEvent(QEvent* event) {
    _hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
