/*
 * Paints a block's hover and focus states and turns a left click or an opening key into a call of
 * one stored action. The constructor decides whether the block is interactive at all: without an
 * action it takes no Tab focus, and the handlers pass clicks and keys to QWidget. The pointer and
 * focus handlers just record state and ask for a repaint, and paintEvent picks what to draw.
 */
#include "shared/widgets/stacked_block.h"

#include "shared/theme/app_colors.h"
#include "shared/widgets/row_focus.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

StackedBlock::StackedBlock(std::function<void()> tap, QWidget* parent)
    : QWidget(parent), _tap(std::move(tap)) {
    // An empty action leaves the default cursor and focus policy, so Tab passes the block by.
    if (!_tap)
        return;
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void StackedBlock::paintEvent(QPaintEvent*) {
    if (!hasFocus() && !_hovered)
        return;
    QPainter painter(this);
    // Focus wins over hover, so a focused block under the pointer gets the focus look and no band.
    if (hasFocus())
        paintRowFocus(painter, rect());
    else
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
    // The release must fall inside the block, so dragging off it before letting go cancels the
    // click.
    if (_tap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        _tap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void StackedBlock::keyPressEvent(QKeyEvent* event) {
    if (_tap && opensRow(event)) {
        _tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StackedBlock::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void StackedBlock::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}
