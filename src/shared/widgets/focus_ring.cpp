/*
 * Draws a rounded outline around whichever control it is told to follow. Following picks an
 * ancestor large enough to hold the ring, makes it the ring's parent, and filters the events of
 * the control and of each box below that ancestor. Their moves, resizes, shows and hides place the
 * ring anew, and a change of parent starts the following over.
 */
#include "shared/widgets/focus_ring.h"

#include "shared/theme/app_colors.h"
#include "shared/widgets/field_frame.h"
#include "shared/widgets/stacked_block.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int gap = 3;
constexpr qreal penWidth = 1.6;

} // namespace

FocusRing::FocusRing(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void FocusRing::follow(QWidget* target) {
    // The old target's filters and connection go first, or events of a control no longer ringed
    // would still move or hide the ring.
    for (QWidget* watched : std::as_const(_watched))
        if (watched)
            watched->removeEventFilter(this);
    _watched.clear();
    if (_target)
        disconnect(_target, nullptr, this, nullptr);
    _target = target;
    if (!target || !target->parentWidget()) {
        hide();
        return;
    }
    connect(target, &QObject::destroyed, this, &QWidget::hide);
    QWidget* host = roomFor(target);
    // The host itself is not watched: the ring is its child and moves with it.
    for (QWidget* widget = target; widget != host; widget = widget->parentWidget()) {
        widget->installEventFilter(this);
        _watched.append(widget);
    }
    // setParent hides a widget, so place has to come after it to show the ring again.
    setParent(host);
    place();
}

// The nearest box around the control with room for the whole ring: a row of buttons
// packed tight would cut it down to its corners.
QWidget* FocusRing::roomFor(QWidget* target) {
    const QRect ring = target->rect().adjusted(-gap, -gap, gap, gap);
    QWidget* host = target->parentWidget();
    // A window ends the climb even when the ring does not fit in it, so the host is never null for
    // a target that has a parent.
    while (!host->isWindow() && !host->rect().contains(ring.translated(target->mapTo(host, QPoint(0, 0)))))
        host = host->parentWidget();
    return host;
}

// Needs the ring's parent to be an ancestor of the target, as mapTo requires. A control of 80 by
// 30 at (20, 10) gets a ring of 86 by 36 at (17, 7).
void FocusRing::place() {
    if (!_target || !_target->isVisible()) {
        hide();
        return;
    }
    const QPoint origin = _target->mapTo(parentWidget(), QPoint(0, 0));
    setGeometry(QRect(origin, _target->size()).adjusted(-gap, -gap, gap, gap));
    raise();
    show();
    update();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    const bool watching = std::any_of(_watched.begin(), _watched.end(),
                                      [watched](const QPointer<QWidget>& widget) { return widget.data() == watched; });
    if (watching) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            place();
            break;
        case QEvent::ParentChange:
            // The chain of boxes up to the host may have changed, so both the host and the filters
            // are worked out again.
            follow(_target);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Cards keep their 14-pixel corners and round icon buttons their circle.
qreal FocusRing::radius() const {
    if (!_target)
        return 10;
    if (_target->property("card").toBool())
        return 14 + gap;
    if (_target->property("kind").toString() == "icon")
        return std::min(width(), height()) / 2.0;
    // The gap is added to the corner so that the ring's curve runs parallel to the control's: 10 +
    // 3 = 13.
    return 10 + gap;
}

void FocusRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::indigo, penWidth));
    painter.setBrush(Qt::NoBrush);
    // A stroke is centred on its path; half the pen, 0.8 pixels, keeps its outer edge inside the
    // widget, where it is not clipped.
    const qreal inset = penWidth / 2;
    const qreal corner = radius();
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), corner, corner);
}

bool drawsOwnFocus(const QWidget* widget) {
    return qobject_cast<const FieldFrame*>(widget->parentWidget()) || qobject_cast<const QAbstractItemView*>(widget) ||
           qobject_cast<const StackedBlock*>(widget);
}
