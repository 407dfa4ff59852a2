#pragma once

#include "core/money/money.h"

#include <array>
#include <optional>
#include <string>

// One contact's open amounts by age: not yet due, 1-30, 31-60, 61-90 and over 90 days.
struct AgingRow {
    std::optional<std::string> contactId;
    std::string contactName;
    std::array<Money, 5> buckets{};

    Money total() const { return Money::sum(buckets); }
};
