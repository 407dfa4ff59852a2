#pragma once

#include <QLineEdit>

// A box for a figure (an amount, a quantity): a layout never makes it narrower than
// the figure it holds, so the figure is seen whole.
class FigureLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FigureLineEdit(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
};
