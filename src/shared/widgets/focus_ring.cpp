#include "shared/widgets/focus_ring.h"

#include "shared/theme/app_colors.h"
#include "shared/widgets/field_frame.h"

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
    if (_target) {
        _target->removeEventFilter(this);
        disconnect(_target, nullptr, this, nullptr);
    }
    _target = target;
    if (!target || !target->parentWidget()) {
        hide();
        return;
    }
    target->installEventFilter(this);
    connect(target, &QObject::destroyed, this, &QWidget::hide);
    setParent(target->parentWidget());
    place();
}

void FocusRing::place() {
    if (!_target || !_target->isVisible()) {
        hide();
        return;
    }
    setGeometry(_target->geometry().adjusted(-gap, -gap, gap, gap));
    raise();
    show();
    update();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            place();
            break;
        case QEvent::ParentChange:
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
    return 10 + gap;
}

void FocusRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::indigo, penWidth));
    painter.setBrush(Qt::NoBrush);
    const qreal inset = penWidth / 2;
    const qreal corner = radius();
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), corner, corner);
}

bool drawsOwnFocus(const QWidget* widget) {
    return qobject_cast<const FieldFrame*>(widget->parentWidget()) || qobject_cast<const QAbstractItemView*>(widget);
}
