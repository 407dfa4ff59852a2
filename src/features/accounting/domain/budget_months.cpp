/*
 * Names the months of a budget year and words the used share of a budget, in integer arithmetic
 * throughout.
 */
#include "features/accounting/domain/budget_months.h"

#include <cstdint>

namespace {

constexpr std::array<const char*, 12> fullNames = {"January", "February", "March",     "April",   "May",      "June",
                                                   "July",    "August",   "September", "October", "November", "December"};

std::int64_t magnitude(std::int64_t value) { return value < 0 ? -value : value; }

} // namespace

namespace budget_months {

std::array<std::string, 12> shortNames(unsigned startMonth) {
    std::array<std::string, 12> names;
    for (unsigned i = 0; i < 12; ++i)
        names[i] = fullName((startMonth - 1 + i) % 12 + 1).substr(0, 3);
    return names;
}

// at() throws for a month outside 1 to 12.
std::string fullName(unsigned month) { return fullNames.at(month - 1); }

std::string usedText(Money budget, Money actual) {
    if (budget.isZero())
        return "-";
    const std::int64_t scaled = actual.count() * 100;
    std::int64_t whole = scaled / budget.count();
    const std::int64_t rest = scaled % budget.count();
    // With 200 used of 300, 20000 / 300 is 66, rest 200; 400 >= 300, so it becomes 67%.
    if (2 * magnitude(rest) >= magnitude(budget.count()))
        whole += (scaled < 0) == (budget.count() < 0) ? 1 : -1;
    return std::to_string(whole) + "%";
}

} // namespace budget_months
