#pragma once

#include "shared/widgets/cell.h"
#include "shared/widgets/table_column.h"

#include <QString>

#include <functional>
#include <vector>

// One column of an `AppTable`: its heading, how a row fills its cell, its share of the
// width and whether the cell and heading stand at the right.
template <typename Row> struct Col {
    QString label;
    std::function<Cell(const Row&)> cell;
    int flex = 1;
    bool right = false;
};

// What the table needs of each column besides its cells.
template <typename Row> std::vector<TableColumn> headingsOf(const std::vector<Col<Row>>& columns) {
    std::vector<TableColumn> result;
    result.reserve(columns.size());
    for (const Col<Row>& column : columns)
        result.push_back({column.label, column.flex, column.right});
    return result;
}
