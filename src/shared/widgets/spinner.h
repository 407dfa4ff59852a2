#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

// A circular progress indicator: an indigo arc turning while it is shown.
class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(int size = 36, QColor colour = QColor(0x4F, 0x46, 0xE5), QWidget* parent = nullptr);

    QSize sizeHint() const override { return {_size, _size}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int _size;
    QColor _colour;
    int _angle = 0;
    QTimer _timer;
};
