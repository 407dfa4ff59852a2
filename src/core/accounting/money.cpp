/*
 * Converts amounts between text, JSON and hundredths, and scales them by rates and quantities. The
 * parsing functions share one text reader and differ in how they report bad input: parse throws,
 * tryParse returns nothing.
 */
#include "core/accounting/money.h"

#include "core/accounting/decimal_text.h"
#include "core/utils/format_exception.h"

#include <charconv>
#include <cmath>

namespace {

using decimal_text::textOf;
using decimal_text::trimmedWithout;

std::optional<Money> readMoney(std::string_view text) {
    // "1,234.5" becomes 123450 hundredths.
    const auto count = decimal_text::parseScaled(trimmedWithout(text, ", "), 2);
    return count ? std::optional(Money(*count)) : std::nullopt;
}

} // namespace

Money Money::parse(std::string_view text) {
    if (const auto money = readMoney(text))
        return *money;
    throw FormatException("Invalid money value: " + std::string(text));
}

Money Money::parse(const nlohmann::ordered_json& value) {
    if (value.is_null())
        return {};
    // An integer means whole units here, so 12 gives 12.00; sums read back from SQL are hundredths
    // and go through sql_amount::summed instead.
    if (value.is_number_integer())
        return units(value.get<std::int64_t>());
    return parse(textOf(value));
}

std::optional<Money> Money::tryParse(std::string_view text) {
    return readMoney(text);
}

std::optional<Money> Money::tryParse(const nlohmann::ordered_json& value) {
    try {
        // A JSON null therefore yields zero, not an empty result.
        return parse(value);
    } catch (const FormatException&) {
        return std::nullopt;
    }
}

std::string Money::toDecimalString() const {
    // The sign is written apart from the digits because -5 / 100 is 0 and would lose it; -5 gives
    // "-0.05".
    const std::int64_t magnitude = _count < 0 ? -_count : _count;
    std::string text = _count < 0 ? "-" : "";
    text += std::to_string(magnitude / 100);
    text += '.';
    text += decimal_text::fractionDigits(magnitude % 100, 2);
    return text;
}

Money Money::percent(std::string_view rate) const {
    const std::string text = trimmedWithout(rate, "");
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number, so "15%" is refused.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw FormatException("Invalid rate: " + std::string(rate));
    // The rate is kept to two decimals: "12.5" becomes 1250, and 200.00 gives 20000 * 1250 / 10000
    // = 2500, or 25.00.
    const std::int64_t basis = std::llround(value * 100);
    return Money(decimal_text::divideRounded(_count * basis, 10000));
}

Money Money::timesQty(Qty qty) const {
    return Money(decimal_text::divideRounded(_count * qty.count(), Qty::scale));
}

Money Money::dividedByQty(Qty qty) const {
    if (qty.count() == 0)
        return {};
    return Money(decimal_text::divideRounded(_count * Qty::scale, qty.count()));
}
