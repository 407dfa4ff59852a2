#pragma once

#include "core/export/message_area.h"
#include "shared/widgets/toast.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>

class QWidget;

// The width of a floating message on a window of the given width: 460 on a window
// wider than 520, else the window less a margin of 12 on each side.
int toastWidth(double windowWidth);

// Where the floating messages of one top-level window appear: at the bottom centre,
// 24 pixels above the window's edge, over everything else. One message at a time;
// a message that is not persistent goes away by itself.
class ToastArea : public QObject, public MessageArea {
    Q_OBJECT
public:
    // The area of the application window of `widget` (see hostWindow), made on first use.
    static ToastArea& of(QWidget* widget);

    void show(FloatingMessage message) override;
    // An error message shows on red instead of dark slate.
    void show(FloatingMessage message, bool error);
    void showText(const QString& text, bool error = false);
    void dismiss();

    // The message showing, if any.
    Toast* current() const { return _current; }
    void setDisplayTime(std::chrono::milliseconds time) { _displayTime = time; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ToastArea(QWidget* window);
    void place();
    void followTheFocus(Toast* shown);
    void runAction(const std::function<void()>& action);

    QWidget* _window;
    QPointer<Toast> _current;
    int _requestedWidth = 0;
    std::chrono::milliseconds _displayTime{4000};
};

// Shows `text` as the floating message of the window of `context`.
void toast(QWidget* context, const QString& text, bool error = false);
