#include "shared/widgets/first_field_focus.h"

#include "shared/widgets/tab_order.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QTimer>
#include <QWidget>

FirstFieldFocus::FirstFieldFocus(QWidget* page) : QObject(page), _page(page) { tryLater(); }

FirstFieldFocus::~FirstFieldFocus() { stopWatching(); }

void FirstFieldFocus::stop() {
    if (_stopped)
        return;
    _stopped = true;
    stopWatching();
    deleteLater();
}

void FirstFieldFocus::startWatching() {
    if (!_watching)
        QCoreApplication::instance()->installEventFilter(this);
    _watching = true;
}

void FirstFieldFocus::stopWatching() {
    if (_watching)
        QCoreApplication::instance()->removeEventFilter(this);
    _watching = false;
}

// Every attempt waits for the events in hand, so the page is laid out, and the
// event that opened the page (a key press, say) is over before the watch begins.
void FirstFieldFocus::tryLater() {
    if (_queued || _stopped)
        return;
    _queued = true;
    QTimer::singleShot(0, this, &FirstFieldFocus::tryNow);
}

// A hidden page is tried again when it shows.
void FirstFieldFocus::tryNow() {
    _queued = false;
    if (_stopped)
        return;
    startWatching();
    if (_page->isVisible() && (focusIsInAField() || focusFirst()))
        stop();
}

// The page's own code may have chosen the field to start in.
bool FirstFieldFocus::focusIsInAField() const {
    const QWidget* focused = _page->window()->focusWidget();
    return focused && isField(focused) && inPage(focused);
}

bool FirstFieldFocus::focusFirst() {
    _focusing = true;
    const bool found = focusFirstField(_page);
    _focusing = false;
    return found;
}

bool FirstFieldFocus::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
        stop();
        break;
    case QEvent::FocusIn:
        // Focus that comes back with the window is no one's choice.
        if (!_focusing && inPage(watched) &&
            static_cast<const QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
            stop();
        break;
    case QEvent::Show:
        if (inPage(watched))
            tryLater();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool FirstFieldFocus::inPage(const QObject* object) const {
    if (!object->isWidgetType())
        return false;
    const auto* widget = static_cast<const QWidget*>(object);
    return widget == _page || _page->isAncestorOf(widget);
}
