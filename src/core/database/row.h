#pragma once

#include <nlohmann/json.hpp>

#include <vector>

// A table row: column name to value (null, integer, real or text). Member order is
// kept so rows read back in column order and travel to the server that way.
using Row = nlohmann::ordered_json;
using Rows = std::vector<Row>;

// Positional arguments of one statement.
using SqlValue = nlohmann::ordered_json;
using SqlArgs = std::vector<SqlValue>;
