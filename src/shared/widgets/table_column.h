#pragma once

#include "shared/widgets/cell.h"

#include <QString>

#include <functional>

// What a table needs of one column besides its cells.
struct TableColumn {
    QString label;
    int flex = 1;
    bool right = false;
};

// The cell of a row and column, built when the table shows it.
using CellSource = std::function<Cell(int row, int column)>;
using RowAction = std::function<void(int row)>;
