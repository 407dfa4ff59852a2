#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// Keys as the user sends them: to whatever has the keyboard focus, with the events they
// cause let through before the next key.
namespace keyboard {

inline QWidget* focused() {
    QApplication::processEvents();
    return QApplication::focusWidget();
}

// With nothing focused a key goes to the active window itself, as the desktop sends it.
inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = focused() ? focused() : QApplication::activeWindow();
    ASSERT_NE(target, nullptr) << "no window has the keys for key " << key;
    QTest::keyClick(target, key, modifiers);
    QApplication::processEvents();
}

inline void write(const QString& text) {
    QWidget* target = focused();
    ASSERT_NE(target, nullptr) << "nothing has the focus for " << text.toStdString();
    QTest::keyClicks(target, text);
    QApplication::processEvents();
}

inline void tab(int times = 1) {
    for (int i = 0; i < times; ++i)
        press(Qt::Key_Tab);
}

// Makes the widget's window the active one, so that focus and keys reach it.
inline void activate(QWidget* widget) {
    QApplication::setActiveWindow(widget->window());
    EXPECT_TRUE(QTest::qWaitForWindowActive(widget->window()));
}

// Sets the double-click interval for the life of the object. Dialogs drop a Return or a
// click that follows their opening or closing within it: 0 lets every key through at
// once, a long one stands for keys pressed in quick succession.
class DoubleClickInterval {
public:
    explicit DoubleClickInterval(int milliseconds) : _before(QApplication::doubleClickInterval()) {
        QApplication::setDoubleClickInterval(milliseconds);
    }
    DoubleClickInterval(const DoubleClickInterval&) = delete;
    DoubleClickInterval& operator=(const DoubleClickInterval&) = delete;
    ~DoubleClickInterval() { QApplication::setDoubleClickInterval(_before); }

    void set(int milliseconds) { QApplication::setDoubleClickInterval(milliseconds); }

private:
    int _before;
};

} // namespace keyboard
