#pragma once

#include "core/database/row.h"

#include <string>

// Narrows a list query to rows whose `searched` text (an SQL expression) holds `search`,
// ignoring case, with the search bound as a value; an empty search adds nothing.
void addTextSearch(std::string& sql, SqlArgs& args, const std::string& searched, const std::string& search);
