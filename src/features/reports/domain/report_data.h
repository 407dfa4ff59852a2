#pragma once

#include "features/reports/domain/r_row.h"

#include <QString>

#include <optional>
#include <set>
#include <string>
#include <vector>

// One finished report, every cell already text: shown by the reports page and written
// to CSV and PDF.
struct ReportData {
    QString title;
    QString subtitle;
    std::vector<QString> headers;
    std::vector<RRow> rows;
    std::vector<int> flex;
    std::optional<QString> note;

    int columns() const { return static_cast<int>(headers.size()); }
    // Every column but the first stands at the right.
    std::set<int> rightColumns() const;
    // The flex weights when there is one per column, else 1 for each.
    std::vector<int> weights() const;
    // The rows as both exports write them: a heading is padded with empty cells.
    std::vector<std::vector<std::string>> plainRows() const;
    // Indexes of the total and heading rows, counting body rows from 0.
    std::vector<int> boldRows() const;
    // The column labels as they are, then the plain rows.
    std::string csv() const;
    // Whether the page says that there is nothing to show: no rows, or a lone total row
    // (a trial balance's lone total row is its answer, not an empty report).
    bool looksEmpty() const;
};
