#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// Rates, leave days and other real numbers that are not money, as stored text.
namespace real_text {

// Null, or text that is empty once trimmed.
bool isBlank(const nlohmann::ordered_json& value);

// The value as a finite real number; nothing when it is blank, is no number, or reads
// as NaN or infinity (a rate like that would poison every amount worked out from it).
std::optional<double> parse(const nlohmann::ordered_json& value);

// The shortest text that reads back as the value, with at least one decimal: "8.0", "2.5".
std::string format(double value);

} // namespace real_text
