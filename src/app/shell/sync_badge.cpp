#include "app/shell/sync_badge.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"

#include <QPainter>

namespace {

// Only an online business can be synced by hand.
void makeTappable(QAbstractButton& button, const SyncState& state, bool online) {
    button.setToolTip(state.text);
    button.setAccessibleName(state.text);
    button.setEnabled(online);
    button.setCursor(online ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

} // namespace

SyncBadge::SyncBadge(SyncState state, bool online, bool collapsed, QWidget* parent)
    : QAbstractButton(parent), _state(std::move(state)), _online(online), _collapsed(collapsed) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    makeTappable(*this, _state, online);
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
    painter.drawText(QRect(12, 0, 18, height()), Qt::AlignCenter, Icons::glyph(_state.icon));
    QFont font = this->font();
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    int right = width() - 12;
    if (_online && _state.count > 0) {
        QFont bold = font;
        bold.setWeight(QFont::ExtraBold);
        painter.setFont(bold);
        const QString count = QString::number(_state.count);
        const int countWidth = painter.fontMetrics().horizontalAdvance(count);
        painter.drawText(QRect(right - countWidth, 0, countWidth, height()), Qt::AlignVCenter, count);
        right -= countWidth + 8;
    }
    painter.setFont(font);
    const QRect text(38, 0, right - 38, height());
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(_state.text, Qt::ElideRight, text.width()));
}

SyncDot::SyncDot(SyncState state, bool online, QWidget* parent) : QAbstractButton(parent), _state(std::move(state)) {
    makeTappable(*this, _state, online);
}

void SyncDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(Icons::font(22));
    painter.setPen(_state.colour);
    painter.drawText(rect(), Qt::AlignCenter, Icons::glyph(_state.icon));
}
