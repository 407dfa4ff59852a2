/*
 * Trims the text and reads it with from_chars, which ignores the locale, so the decimal separator
 * is a point everywhere.
 */
#include "core/utils/float_text.h"

#include "core/money/decimal_text.h"

#include <charconv>
#include <cmath>
#include <string>

std::optional<double> FloatText::tryParse(std::string_view text) {
    const std::string trimmed = decimal_text::trimmedWithout(text, "");
    std::string_view number = trimmed;
    // from_chars takes a minus sign only.
    if (number.starts_with('+') && number.size() > 1 && number[1] != '-' && number[1] != '+')
        number.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The end test refuses trailing text such as "5%"; the finite test is needed because
    // from_chars accepts "inf" and "nan".
    if (number.empty() || error != std::errc() || end != number.data() + number.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}
