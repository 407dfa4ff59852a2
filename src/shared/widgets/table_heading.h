#pragma once

#include <QWidget>

class QTableView;

// The heading row above a table's lines: the columns' labels as the model gives them,
// placed over the view's columns, on a light band whose upper corners follow the card.
class TableHeading : public QWidget {
    Q_OBJECT
public:
    static constexpr int fixedHeight = 40;

    explicit TableHeading(QTableView* rows, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    static QFont labelFont(const QFont& base);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTableView* _rows;
};
