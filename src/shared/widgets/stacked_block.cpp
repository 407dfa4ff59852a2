#include "shared/widgets/stacked_block.h"

#include "shared/theme/app_colors.h"

#include <QMouseEvent>
#include <QPainter>

StackedBlock::StackedBlock(std::function<void()> tap, QWidget* parent)
    : QWidget(parent), _tap(std::move(tap)) {
    if (_tap)
        setCursor(Qt::PointingHandCursor);
}

void StackedBlock::paintEvent(QPaintEvent*) {
    if (!_hovered)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::band);
}

void StackedBlock::enterEvent(QEnterEvent* event) {
    _hovered = isTappable();
    update();
    QWidget::enterEvent(event);
}

void StackedBlock::leaveEvent(QEvent* event) {
    _hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void StackedBlock::mouseReleaseEvent(QMouseEvent* event) {
    if (_tap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        _tap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
