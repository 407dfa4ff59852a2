#pragma once

#include "shared/widgets/cell.h"

#include <QWidget>

class QPainter;

// The text of one table cell as a widget: one line, cut with an ellipsis when too long
// (never inside a number or a date).
class CellLabel : public QWidget {
    Q_OBJECT
public:
    explicit CellLabel(Cell cell, QWidget* parent = nullptr);

    const QString& text() const { return _cell.text; }
    // The text as it is painted: cut with an ellipsis when too long.
    QString shownText() const { return shownText(_cell, font(), width()); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Paints a cell's text into the rectangle; tables call this for every visible cell.
    static void paint(QPainter& painter, const QRect& area, const Cell& cell, const QFont& base);
    static QFont textFont(const QFont& base, bool bold);
    static QString shownText(const Cell& cell, const QFont& base, int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Cell _cell;
};
