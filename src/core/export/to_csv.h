#pragma once

#include <string>
#include <vector>

// Rows of texts as the CSV text of exported reports, ledgers and schedules: UTF-8
// with a byte-order mark (so spreadsheets read it as UTF-8), CR LF after every row,
// and a cell quoted only when it holds a comma, a double quote or a line feed.
std::string toCsv(const std::vector<std::vector<std::string>>& rows);
