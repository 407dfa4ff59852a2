#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

// Calls back when the window holding a widget is resized, and each time the widget is
// shown (it may stand in another window by then), so that layouts that depend on the
// window's width follow it. Owned by the widget it watches.
class WindowResizeWatcher : public QObject {
public:
    WindowResizeWatcher(QWidget* widget, std::function<void()> onResize);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchWindow();

    QWidget* _widget;
    QPointer<QWidget> _window;
    std::function<void()> _onResize;
};
