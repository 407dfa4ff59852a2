#pragma once

#include <QFrame>

#include <functional>

// A white, flat card of the theme (corner radius 14, light border) holding one child
// with the given inner margin. With a tap action the whole card answers clicks.
class AppCard : public QFrame {
    Q_OBJECT
public:
    explicit AppCard(QWidget* child = nullptr, int margin = 16, QWidget* parent = nullptr);

    void setChild(QWidget* child);
    QWidget* child() const { return _child; }
    void setTapAction(std::function<void()> action);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* _child = nullptr;
    std::function<void()> _tap;
};
