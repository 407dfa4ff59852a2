#pragma once

#include "shared/widgets/app_table_view.h"
#include "shared/widgets/col.h"

#include <functional>
#include <vector>

// A table over rows of any type: each column builds its cell from a row when the row
// is shown. A tap on a row calls `onTap` with that row.
template <typename Row> class AppTable : public AppTableView {
public:
    AppTable(std::vector<Col<Row>> columns, std::vector<Row> rows, std::function<void(const Row&)> onTap = {},
             QWidget* empty = nullptr, QWidget* parent = nullptr)
        : AppTableView(
              headingsOf(columns), 0, [this](int row, int column) { return _columns[column].cell(_rows[row]); },
              action(this, static_cast<bool>(onTap)), empty, parent),
          _columns(std::move(columns)), _rows(std::move(rows)), _onTap(std::move(onTap)) {
        setRowCount(static_cast<int>(_rows.size()));
    }

    // Keeps the view and shows the new rows in place of the old.
    void setRows(std::vector<Row> rows) {
        replaceRows([this, &rows] {
            _rows = std::move(rows);
            return static_cast<int>(_rows.size());
        });
    }

    const std::vector<Row>& rows() const { return _rows; }

private:
    // The action gets its own copy of the row: it may well replace the rows.
    static RowAction action(AppTable* table, bool tappable) {
        if (!tappable)
            return {};
        return [table](int row) {
            const Row tapped = table->_rows[row];
            table->_onTap(tapped);
        };
    }

    std::vector<Col<Row>> _columns;
    std::vector<Row> _rows;
    std::function<void(const Row&)> _onTap;
};
