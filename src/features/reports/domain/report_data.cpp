/*
 * Derives from one finished report what the page and the exports need, such as weights, padded
 * rows and CSV text. Nothing is cached: each call reads the public fields again, and the number of
 * headers is the column count throughout.
 */
#include "features/reports/domain/report_data.h"

#include "core/export/to_csv.h"

std::set<int> ReportData::rightColumns() const {
    std::set<int> right;
    for (int column = 1; column < columns(); ++column)
        right.insert(column);
    return right;
}

std::vector<int> ReportData::weights() const {
    // Weights that do not match the column count are dropped whole: three weights for four headers
    // give 1, 1, 1, 1.
    if (static_cast<int>(flex.size()) == columns())
        return flex;
    return std::vector<int>(headers.size(), 1);
}

std::vector<std::vector<std::string>> ReportData::plainRows() const {
    std::vector<std::vector<std::string>> plain;
    plain.reserve(rows.size());
    for (const RRow& row : rows) {
        std::vector<std::string> cells;
        if (row.heading) {
            // Under two headers "Income" becomes "Income" and one empty cell. At least one cell is
            // made even without headers, because the next line writes to the first.
            cells.assign(static_cast<std::size_t>(std::max(columns(), 1)), std::string());
            cells[0] = row.cells.empty() ? std::string() : row.cells.front().toStdString();
        } else {
            for (const QString& cell : row.cells)
                cells.push_back(cell.toStdString());
        }
        plain.push_back(std::move(cells));
    }
    return plain;
}

std::vector<int> ReportData::boldRows() const {
    std::vector<int> bold;
    for (std::size_t index = 0; index < rows.size(); ++index)
        if (rows[index].total || rows[index].heading)
            bold.push_back(static_cast<int>(index));
    return bold;
}

std::string ReportData::csv() const {
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> labels;
    for (const QString& header : headers)
        labels.push_back(header.toStdString());
    lines.push_back(std::move(labels));
    for (auto& row : plainRows())
        lines.push_back(std::move(row));
    return toCsv(lines);
}

bool ReportData::looksEmpty() const {
    // Aging and stock reports add their total row even with no entries, so a lone total counts as
    // empty.
    return rows.empty() || (rows.size() == 1 && rows.front().total && title != "Trial balance");
}
