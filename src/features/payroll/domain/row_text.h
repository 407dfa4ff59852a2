#pragma once

#include "core/database/row.h"

#include <QString>

#include <string>

// What the payroll screens read of a table row.
namespace row_text {

// The member as text: its string, an integer or real number written out, "" for null or missing.
QString of(const Row& row, const char* key);
std::string id(const Row& row);
// True when the member is the integer 1 (or the text "1").
bool flag(const Row& row, const char* key);
// First name, a blank and last name.
QString employeeName(const Row& employee);

} // namespace row_text
