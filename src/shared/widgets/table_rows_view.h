#pragma once

#include <QTableView>

#include <vector>

class AppTableModel;

// The lines of a wide table: one fixed-height line per row, a divider between lines,
// columns sharing the width by their flex weights, and a hover tint on tappable rows.
// Cells that hold a widget get it only once their row has been in view; a column widens
// for the figures and widgets of the rows that have been in view.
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

protected:
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void afterReset();
    std::vector<int> minimumWidths() const;
    void applyColumnWidths();
    void applyHeight();
    void prepareVisibleRows();
    void paintRowDecoration(const QRect& dirty);
    void setHoveredRow(int row);
    int lastVisibleRow() const;

    AppTableModel* _model;
    bool _tappable = false;
    bool _fitToRows = false;
    int _hoveredRow = -1;
    std::vector<bool> _rowsPrepared;
    std::vector<int> _contentWidths;
};
