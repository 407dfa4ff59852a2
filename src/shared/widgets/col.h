#pragma once

#include "shared/widgets/cell.h"

#include <QString>

#include <functional>

// One column of an `AppTable`: its heading, how a row fills its cell, its share of the
// width and whether the cell and heading stand at the right.
template <typename Row> struct Col {
    QString label;
    std::function<Cell(const Row&)> cell;
    int flex = 1;
    bool right = false;
};
