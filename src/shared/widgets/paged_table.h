#pragma once

#include "shared/widgets/app_table.h"
#include "shared/widgets/fetch_more_model.h"

#include <QTableView>

// An `AppTable` over rows read a page at a time: the first page when it (re)starts,
// each next one as the user scrolls to the end, so opening a list of any length costs
// one page. Fitted to its rows or shown as the cards of a narrow window, it reads on as
// the scrolling page around it reaches its end.
template <typename Row> class PagedTable : public AppTableView {
public:
    // Up to `count` rows that follow those read so far (none at the start), in the list's order.
    using NextPage = std::function<std::vector<Row>(const std::vector<Row>& read, int count)>;

    PagedTable(std::vector<Col<Row>> columns, NextPage nextPage, std::function<void(const Row&)> onTap = {},
               QWidget* empty = nullptr, int pageSize = 200, QWidget* parent = nullptr)
        : AppTableView(model(this, columns), 0, cellsOf(this), action(this, static_cast<bool>(onTap)), empty,
                       parent),
          _columns(std::move(columns)), _nextPage(std::move(nextPage)), _onTap(std::move(onTap)),
          _pageSize(pageSize) {}

    // Drops the rows read so far and shows the list from its first page again.
    void restart() { restart(_nextPage({}, _pageSize)); }
    // The same with a first page read by the caller (`pageSize()` rows asked for).
    void restart(std::vector<Row> firstPage) {
        replaceRows([this, &firstPage] {
            _rows = std::move(firstPage);
            _atEnd = static_cast<int>(_rows.size()) < _pageSize;
            return static_cast<int>(_rows.size());
        });
        // Left where the longer list was scrolled to, the view would open deep in the new
        // one; rows that were in view and are read again are put back where they stood.
        tableView()->scrollToTop();
    }

    const std::vector<Row>& rows() const { return _rows; }
    bool atEnd() const { return _atEnd; }
    int pageSize() const { return _pageSize; }

private:
    static FetchMoreModel* model(PagedTable* table, const std::vector<Col<Row>>& columns) {
        return new FetchMoreModel(
            headingsOf(columns), cellsOf(table), [table] { return !table->_atEnd; },
            [table] { return table->fetchPage(); });
    }

    static CellSource cellsOf(PagedTable* table) {
        return [table](int row, int column) { return table->_columns[column].cell(table->_rows[row]); };
    }

    // The action gets its own copy of the row: it may well replace the rows.
    static RowAction action(PagedTable* table, bool tappable) {
        if (!tappable)
            return {};
        return [table](int row) {
            const Row tapped = table->_rows[row];
            table->_onTap(tapped);
        };
    }

    int fetchPage() {
        std::vector<Row> page = _nextPage(_rows, _pageSize);
        _atEnd = static_cast<int>(page.size()) < _pageSize;
        _rows.insert(_rows.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
        return static_cast<int>(page.size());
    }

    std::vector<Col<Row>> _columns;
    NextPage _nextPage;
    std::function<void(const Row&)> _onTap;
    int _pageSize;
    std::vector<Row> _rows;
    bool _atEnd = true;
};
