/*
 * Turns stored values into doubles and back, refusing text that is not wholly one finite number.
 */
#include "core/payroll/real_text.h"

#include "core/money/decimal_text.h"

#include <charconv>
#include <cmath>

namespace real_text {

bool isBlank(const nlohmann::ordered_json& value) {
    return value.is_null() ||
           (value.is_string() && decimal_text::trimmedWithout(value.get<std::string>(), "").empty());
}

std::optional<double> parse(const nlohmann::ordered_json& value) {
    if (value.is_number())
        return std::isfinite(value.get<double>()) ? std::optional(value.get<double>()) : std::nullopt;
    if (!value.is_string())
        return std::nullopt;
    std::string text = decimal_text::trimmedWithout(value.get<std::string>(), "");
    // from_chars takes no leading plus, so "+2.5" becomes "2.5" first. "+-3" keeps its plus and is
    // refused; stripped, it would read as -3.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.erase(0, 1);
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(number))
        return std::nullopt;
    return number;
}

std::string format(double value) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string text(buffer, end);
    // 8 comes out as "8" and gets ".0", while 100000 comes out as "1e+05", where adding ".0" would
    // spoil the number.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

} // namespace real_text
