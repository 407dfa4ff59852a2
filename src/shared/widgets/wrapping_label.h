#pragma once

#include <QLabel>

// A label that wraps its text over as many lines as it needs. It asks for the width of
// its text on one line, so a layout that gives it that width or less also gives it the
// height the width it gets needs (a label placed left or centred keeps its last words),
// and a long word never widens what holds it. It never gets less than that height.
class WrappingLabel : public QLabel {
    Q_OBJECT
public:
    explicit WrappingLabel(const QString& text = {}, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void holdLines();

    // What the held height was measured for.
    struct Measured {
        QString text;
        int width = -1;
        QFont font;
    };
    Measured _measured;
};
