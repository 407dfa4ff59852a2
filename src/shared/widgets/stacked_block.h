#pragma once

#include <QWidget>

#include <functional>

// One row of a table laid out as a block on a phone-sized window. With a tap action
// the block answers clicks and is tinted under the pointer; from the keyboard it is a
// Tab stop of its own, ringed while it has the focus, that Return, Enter or space
// opens as a click does. A click gives it no focus.
class StackedBlock : public QWidget {
    Q_OBJECT
public:
    explicit StackedBlock(std::function<void()> tap = {}, QWidget* parent = nullptr);

    bool isTappable() const { return static_cast<bool>(_tap); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::function<void()> _tap;
    bool _hovered = false;
};
