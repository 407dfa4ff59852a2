#pragma once

#include <QWidget>

#include <functional>

// One row of a table laid out as a block on a phone-sized window. With a tap action
// the block answers clicks and is tinted under the pointer.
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

private:
    std::function<void()> _tap;
    bool _hovered = false;
};
