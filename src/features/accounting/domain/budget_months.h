#pragma once

#include "core/money/money.h"

#include <array>
#include <string>

namespace budget_months {

// The short month names of a fiscal year that starts in `startMonth` (1 to 12), in the
// order of a budget's twelve amounts: the first is the year's first month.
std::array<std::string, 12> shortNames(unsigned startMonth);
// The full name of the calendar month (1 to 12).
std::string fullName(unsigned month);
// What share of the budget the actual amount used: "123%", rounded half away from zero;
// "-" for a budget of zero.
std::string usedText(Money budget, Money actual);

} // namespace budget_months
