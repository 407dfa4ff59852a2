/*
 * Draws the sync state in two forms, a badge with text and count and a dot with the icon alone. In
 * both, setState replaces the state, renews tooltip and accessible name and repaints, while the
 * online flag stays as constructed. The badge measures and paints its text through the same
 * textBox and fonts, so the height it asks of the layout fits the lines it draws.
 */
#include "app/shell/sync_badge.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// Only an online business can be synced by hand.
void makeTappable(QAbstractButton& button, const SyncState& state, bool online) {
    button.setToolTip(state.text);
    button.setAccessibleName(state.text);
    // A disabled button sends no clicks but looks the same here, as the paint handlers take their
    // colours from the state alone.
    button.setEnabled(online);
    button.setCursor(online ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

} // namespace

SyncBadge::SyncBadge(SyncState state, bool online, bool collapsed, QWidget* parent)
    : QAbstractButton(parent), _state(std::move(state)), _online(online), _collapsed(collapsed) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    makeTappable(*this, _state, online);
}

void SyncBadge::setState(SyncState state) {
    _state = std::move(state);
    makeTappable(*this, _state, _online);
    // A new text or a wider count can change the number of lines, so the layout has to ask for the
    // height again.
    updateGeometry();
    update();
}

namespace {

constexpr int oneLineHeight = 44;
// Left padding 12, icon 18 and a gap of 8 make 38.
constexpr int textLeft = 38;
constexpr int sidePadding = 12;
constexpr int linePadding = 20;

} // namespace

QSize SyncBadge::sizeHint() const {
    return _collapsed ? QSize(56, oneLineHeight) : QSize(226, heightForWidth(226));
}

QFont SyncBadge::textFont() const {
    QFont font = this->font();
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont SyncBadge::countFont() const {
    QFont font = textFont();
    font.setWeight(QFont::ExtraBold);
    return font;
}

// At width 226 the right edge is 214, which leaves 176 for the text. A count 9 pixels wide, plus
// its gap of 8, moves the edge to 197 and leaves 159. A badge too narrow for any text gets width
// 0, not a negative one.
QRect SyncBadge::textBox(QSize size) const {
    int right = size.width() - sidePadding;
    if (_online && _state.count > 0)
        right -= QFontMetrics(countFont()).horizontalAdvance(QString::number(_state.count)) + 8;
    return {textLeft, 0, std::max(right - textLeft, 0), size.height()};
}

int SyncBadge::heightForWidth(int width) const {
    if (_collapsed)
        return oneLineHeight;
    const QRect box = textBox({width, oneLineHeight});
    // The height of 1000 is just ample room to wrap in. The result is in pixels: with lines of 16,
    // one line gives 16 + 20 = 36 and the minimum of 44 applies; two give 52.
    const int lines = QFontMetrics(textFont()).boundingRect(QRect(0, 0, box.width(), 1000), Qt::TextWordWrap, _state.text).height();
    return std::max(oneLineHeight, lines + linePadding);
}

void SyncBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::withOpacity(_state.colour, 0.14));
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
    painter.setPen(_state.colour);
    if (_collapsed) {
        painter.setFont(Icons::font(20));
        painter.drawText(rect(), Qt::AlignCenter, Icons::glyph(_state.icon));
        return;
    }
    painter.setFont(Icons::font(18));
    painter.drawText(QRect(sidePadding, 0, 18, height()), Qt::AlignCenter, Icons::glyph(_state.icon));
    // The same condition as in textBox, so the count is drawn exactly when room was kept for it.
    if (_online && _state.count > 0) {
        painter.setFont(countFont());
        const QString count = QString::number(_state.count);
        const int countWidth = painter.fontMetrics().horizontalAdvance(count);
        painter.drawText(QRect(width() - sidePadding - countWidth, 0, countWidth, height()), Qt::AlignVCenter, count);
    }
    painter.setFont(textFont());
    painter.drawText(textBox(size()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, _state.text);
}

SyncDot::SyncDot(SyncState state, bool online, QWidget* parent)
    : QAbstractButton(parent), _state(std::move(state)), _online(online) {
    makeTappable(*this, _state, online);
}

void SyncDot::setState(SyncState state) {
    _state = std::move(state);
    makeTappable(*this, _state, _online);
    // A repaint is enough, because the size hint is a fixed 40 by 40.
    update();
}

void SyncDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(Icons::font(22));
    painter.setPen(_state.colour);
    painter.drawText(rect(), Qt::AlignCenter, Icons::glyph(_state.icon));
}
