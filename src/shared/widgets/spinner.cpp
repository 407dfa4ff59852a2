/*
 * Draws a faint full ring with a brighter arc over it, and moves the arc by a timer that runs
 * between the show and hide events.
 */
#include "shared/widgets/spinner.h"

#include <QPainter>

Spinner::Spinner(int size, QColor colour, QWidget* parent) : QWidget(parent), _size(size), _colour(colour) {
    setFixedSize(size, size);
    _timer.setInterval(16);
    // A step of 6 degrees every 16 ms makes a turn in 60 steps, about 0.96 seconds.
    connect(&_timer, &QTimer::timeout, this, [this] {
        _angle = (_angle + 6) % 360;
        update();
    });
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen straddles the outline, so the box is inset to keep the stroke inside the widget. At
    // size 36 the stroke is 3.6 and the box 28.8 wide.
    const qreal stroke = std::max(2.0, _size / 10.0);
    const QRectF box = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    QColor track = _colour;
    track.setAlphaF(0.15f);
    painter.setPen(QPen(track, stroke));
    painter.drawEllipse(box);
    painter.setPen(QPen(_colour, stroke, Qt::SolidLine, Qt::RoundCap));
    // QPainter counts angles in sixteenths of a degree, anticlockwise from three o'clock, so the
    // negated start turns the 100-degree arc clockwise.
    painter.drawArc(box, -_angle * 16, 100 * 16);
}

void Spinner::showEvent(QShowEvent* event) {
    _timer.start();
    QWidget::showEvent(event);
}

void Spinner::hideEvent(QHideEvent* event) {
    _timer.stop();
    QWidget::hideEvent(event);
}
