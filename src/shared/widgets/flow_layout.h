#pragma once

#include <QLayout>
#include <QList>

#include <utility>

// Lays its items out left to right and wraps them onto further rows when the width
// runs out; the height follows the width. Rows start at the left, or end at the right
// with `rightAligned`. An item narrowed to the row's width gets the height it needs there.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr, int horizontalSpacing = 8, int verticalSpacing = 8);

    void setRightAligned(bool rightAligned) { _rightAligned = rightAligned; }
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;
    static QSize sizeWithin(QLayoutItem* item, int width);
    void place(const QList<std::pair<QLayoutItem*, QRect>>& row, int spare) const;

    QList<QLayoutItem*> _items;
    int _horizontalSpacing;
    int _verticalSpacing;
    bool _rightAligned = false;
};
