/*
 * Joins rows of cells into one CSV text. Line ends go between rows and once after the last, so an
 * empty list of rows still gives the byte-order mark and one line end.
 */
#include "core/export/to_csv.h"

namespace {

constexpr const char* byteOrderMark = "\xEF\xBB\xBF";
constexpr const char* lineEnd = "\r\n";

void appendCell(std::string& out, const std::string& cell) {
    if (cell.find_first_of(",\"\n") == std::string::npos) {
        out += cell;
        return;
    }
    out += '"';
    // A quote inside a quoted cell is doubled: 5" pipe becomes "5"" pipe".
    for (const char c : cell) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace

std::string toCsv(const std::vector<std::vector<std::string>>& rows) {
    std::string out = byteOrderMark;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0)
            out += lineEnd;
        for (std::size_t j = 0; j < rows[i].size(); ++j) {
            if (j > 0)
                out += ',';
            appendCell(out, rows[i][j]);
        }
    }
    return out + lineEnd;
}
