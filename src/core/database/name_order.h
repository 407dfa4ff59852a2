#pragma once

#include "core/database/row.h"

#include <string>

// Ends a list query with a page of rows in name order, without regard to case and then by
// id (the order of the lists' name indexes): the `limit` rows after `after` (a row of the
// previous page) when given. `table` is the alias the columns are read under, or empty.
void addNamePage(std::string& sql, SqlArgs& args, const std::string& table, const Row* after, int limit);
