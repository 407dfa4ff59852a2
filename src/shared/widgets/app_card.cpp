/*
 * Frames one child widget and, once a tap action is set, behaves like a button for mouse and
 * keyboard.
 */
#include "shared/widgets/app_card.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QVBoxLayout>

AppCard::AppCard(QWidget* child, int margin, QWidget* parent) : QFrame(parent) {
    setProperty("card", true);
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(0);
    if (child)
        setChild(child);
}

void AppCard::setChild(QWidget* child) {
    // deleteLater() lets the old child finish, so it can be replaced from one of its own signal
    // handlers.
    if (_child)
        _child->deleteLater();
    _child = child;
    layout()->addWidget(child);
}

// An empty function makes the card passive again: cursor, focus and hover rule all follow from
// whether an action is set.
void AppCard::setTapAction(std::function<void()> action) {
    _tap = std::move(action);
    const bool tappable = static_cast<bool>(_tap);
    setProperty("tappable", tappable);
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(tappable ? Qt::StrongFocus : Qt::NoFocus);
    style()->unpolish(this);
    style()->polish(this);
}

// Taking the press makes the card receive the release, wherever on it the user clicked.
void AppCard::mousePressEvent(QMouseEvent* event) {
    if (_tap && event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void AppCard::mouseReleaseEvent(QMouseEvent* event) {
    // Dragging off the card before letting go cancels the tap, as with a button.
    if (_tap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        _tap();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

// Reached only with the focus, which setTapAction() allows while there is an action.
void AppCard::keyPressEvent(QKeyEvent* event) {
    if (_tap && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        _tap();
        return;
    }
    QFrame::keyPressEvent(event);
}
