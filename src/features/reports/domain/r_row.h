#pragma once

#include <QString>

#include <vector>

// One body row of a report: a plain row, a total row (bold on a light band) or a
// section heading (its first cell only, across the whole table).
struct RRow {
    std::vector<QString> cells;
    bool total = false;
    bool heading = false;

    static RRow plain(std::vector<QString> cells) { return {std::move(cells), false, false}; }
    static RRow totalRow(std::vector<QString> cells) { return {std::move(cells), true, false}; }
    static RRow headingRow(QString text) { return {{std::move(text)}, false, true}; }

    bool operator==(const RRow&) const = default;
};
