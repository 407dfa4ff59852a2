/*
 * Draws a switch from the state its button base class keeps: a pill-shaped track, coloured by the
 * checked state and faded while disabled, with a round knob at the left for off and at the right
 * for on.
 */
#include "shared/widgets/toggle_switch.h"

#include "shared/theme/app_colors.h"

#include <QPainter>

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track = rect();
    const qreal radius = track.height() / 2;
    painter.setOpacity(isEnabled() ? 1.0 : 0.5);
    painter.setBrush(isChecked() ? AppColors::indigo : QColor(0xCB, 0xD5, 0xE1));
    painter.drawRoundedRect(track, radius, radius);

    const qreal inset = 3;
    const qreal knob = track.height() - 2 * inset;
    // On a track 44 wide and 24 high the knob is 18 across and starts at 23 when checked, at 3
    // when not.
    const qreal x = isChecked() ? track.right() - inset - knob : track.left() + inset;
    painter.setBrush(AppColors::surface);
    painter.drawEllipse(QRectF(x, track.top() + inset, knob, knob));
}
