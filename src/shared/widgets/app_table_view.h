#pragma once

#include "shared/widgets/table_column.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class AppCard;
class AppTableModel;
class FetchMoreModel;
class QAbstractScrollArea;
class QTableView;
class StackedRows;
class TableRowsView;

// A list in one card: a table with a heading row on a window at least 600 wide, a
// block per row below that, made while shown for the rows in view and more as the page
// scrolls. The cells come from `cells` as rows are shown, so the
// wide table stays fast for any number of rows. With no rows the empty element, when
// given, stands in the card instead. Over a model that fetches more, a table fitted to its
// rows or shown as cards inside a scrolling page reads the next page as the page
// scrolls to its end.
class AppTableView : public QWidget {
    Q_OBJECT
public:
    AppTableView(std::vector<TableColumn> columns, int rowCount, CellSource cells, RowAction onTap = {},
                 QWidget* empty = nullptr, QWidget* parent = nullptr);

    // The rows behind `cells` changed: everything shown is built again from them.
    void setRowCount(int rowCount);
    // Replaces the rows behind `cells` (`replace` does it and gives their count), keeping
    // the current row and the rows in view where they stand.
    void replaceRows(const std::function<int()>& replace);
    int rowCount() const;

    // As tall as the heading and the rows, for a short table inside a scrolling page;
    // otherwise the table takes the room it is given and scrolls its rows.
    void setFitToRows(bool fit);

    bool isStacked() const { return _stacked; }
    QTableView* tableView() const;
    QWidget* emptyElement() const { return _empty; }
    // The cards made so far.
    int stackedBlockCount() const;

protected:
    // Over a model of the caller's making (one that fetches more rows, say); the view owns it.
    AppTableView(AppTableModel* model, int rowCount, CellSource cells, RowAction onTap, QWidget* empty,
                 QWidget* parent);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void watchWindow();
    void watchPage();
    void afterAppend();
    void checkEndLater();
    void showMoreIfEndInView();
    int rowsEnd(QWidget* viewport) const;
    void updateMode();
    void relayoutAncestors();
    void rebuildStackedRows();
    void makeCardsInView(int atLeast = 0);
    bool cardsReachPastView() const;
    void placeBlocksInTabOrder();
    void showContent();

    CellSource _cells;
    RowAction _onTap;
    AppTableModel* _model;
    FetchMoreModel* _fetching;
    AppCard* _card;
    QWidget* _wide;
    TableRowsView* _rows;
    QPointer<QWidget> _empty;
    StackedRows* _stackedRows = nullptr;
    QPointer<QWidget> _watchedWindow;
    QPointer<QAbstractScrollArea> _page;
    QMetaObject::Connection _pageScrolled;
    QMetaObject::Connection _pageRangeChanged;
    bool _endCheckQueued = false;
    bool _stacked = false;
    bool _fitToRows = false;
};
