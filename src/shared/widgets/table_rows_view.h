#pragma once

#include "shared/widgets/kept_rows.h"

#include <QTableView>

#include <vector>

class AppTableModel;
class QAbstractButton;

// The lines of a wide table: one fixed-height line per row, a divider between lines,
// columns sharing the width by their flex weights, and a hover tint on tappable rows.
// Cells that hold a widget get it only once their row has been in view; a column widens
// for the figures and widgets of the rows that have been in view. From the keyboard the
// table is one Tab stop: the arrows move the current row (ringed once the keyboard has
// reached the table), Return or space opens it as a click does (or, in a table whose
// rows do not open, presses the row's first button that is not marked "danger"), the
// menu key or Shift+F10 lists all the row's buttons to choose from, and the copy keys put the row's texts on the
// clipboard, separated by tabs. A reload keeps the current row and the rows in view.
class TableRowsView : public QTableView {
    Q_OBJECT
public:
    static constexpr int rowHeight = 48;

    explicit TableRowsView(AppTableModel* model, QWidget* parent = nullptr);

    void setTappable(bool tappable);
    bool isTappable() const { return _tappable; }

    // As tall as its rows, never scrolling itself: for short tables inside a scrolling page.
    void setFitToRows(bool fit);
    bool fitsToRows() const { return _fitToRows; }

    // The row's texts as the copy keys give them.
    QString rowText(int row) const;
    // The rows are about to be replaced: the next reset keeps the current row and the
    // rows in view (called while the old rows can still be read).
    void keepOverReset();
    // The buttons the row holds that can be pressed now, in the order they stand.
    std::vector<QAbstractButton*> rowButtons(int row);

    // The width the headings and the cells shown whole need side by side.
    int wholeColumnsWidth() const;

signals:
    // A column widened for the rows that came into view.
    void columnsWidened();
    // A row was clicked, or opened with Return or space.
    void rowOpened(int row);

protected:
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void afterReset();
    void prepareRow(int row);
    void pressMainButton(int row);
    void showRowMenu(int row);
    void afterInsert();
    std::vector<int> minimumWidths() const;
    std::vector<int> columnWidths(int total) const;
    void applyColumnWidths();
    void applyHeight();
    void prepareVisibleRows();
    void paintRowDecoration(const QRect& dirty);
    void setHoveredRow(int row);
    void showCurrentRow(bool shown);
    int lastVisibleRow() const;

    AppTableModel* _model;
    bool _tappable = false;
    bool _fitToRows = false;
    int _hoveredRow = -1;
    QPoint _pressedAt;
    bool _keeping = false;
    bool _currentShown = false;
    std::vector<bool> _rowsPrepared;
    std::vector<int> _contentWidths;
    // The widest free text of each column in the rows prepared so far; zero for none.
    std::vector<int> _textWidths;
    KeptRows _kept{*this};
};
