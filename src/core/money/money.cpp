/*
 * Reads, writes and scales amounts held as hundredths. Text is parsed with two decimals, while
 * multiplying and dividing work on a 128-bit product that is rounded once at the end. The parse
 * functions raise a format exception for unreadable text, and their try forms return nothing.
 */
#include "core/money/money.h"

#include "core/money/decimal_text.h"
#include "core/utils/format_exception.h"

#include <charconv>
#include <cmath>

namespace {

using decimal_text::textOf;
using decimal_text::trimmedWithout;
using decimal_text::Wide;

// Hundredths of a percent in a rate text, or nothing when it is no finite number,
// below zero (a negative tax would unbalance the entry it posts) or too large to
// multiply an amount by.
std::optional<std::int64_t> rateBasis(std::string_view rate) {
    const std::string text = trimmedWithout(rate, "");
    double value = 0;
    // The number must reach the end of the text, so "15%" is refused. from_chars also ignores the
    // locale and accepts no leading "+".
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        value < 0)
        return std::nullopt;
    // "7.25" becomes 725; finer rates are rounded, so "7.256" becomes 726.
    const double basis = value * 100;
    if (std::fabs(basis) >= 0x1p62)
        return std::nullopt;
    return std::llround(basis);
}

std::optional<Money> readMoney(std::string_view text) {
    // Blanks and commas are dropped inside the number too: "1 234,567.895" is read as 1234567.895
    // and gives 123456790.
    const auto count = decimal_text::parseScaled(trimmedWithout(text, ", "), 2);
    return count ? std::optional(Money(*count)) : std::nullopt;
}

std::string invalidRate(std::string_view rate) {
    return "Invalid rate: " + std::string(rate);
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
    if (value.is_number_integer())
        return units(value.get<std::int64_t>());
    return parse(textOf(value));
}

std::optional<Money> Money::tryParse(std::string_view text) {
    return readMoney(text);
}

std::optional<Money> Money::tryParse(const nlohmann::ordered_json& value) {
    // A whole number too large to be counted in hundredths raises the same exception type, so it
    // also ends as nothing.
    try {
        return parse(value);
    } catch (const FormatException&) {
        return std::nullopt;
    }
}

std::string Money::toDecimalString() const {
    const std::uint64_t magnitude = decimal_text::magnitude(_count);
    // The sign is taken from the count, because the whole part of -5 is 0 and would lose it; the
    // result is "-0.05".
    std::string text = _count < 0 ? "-" : "";
    text += std::to_string(magnitude / 100);
    text += '.';
    text += decimal_text::fractionDigits(static_cast<std::int64_t>(magnitude % 100), 2);
    return text;
}

Money Money::percent(std::string_view rate) const {
    const auto basis = rateBasis(rate);
    // The divisor is 100 for the percentage times 100 for the hundredths in the basis. 19.99 at
    // "7.25" is 1999 * 725 / 10000 = 144.93, rounded to 145. A result that does not fit raises the
    // same message as an unreadable rate.
    const auto count = basis ? decimal_text::divideRounded(Wide(_count) * *basis, 10000) : std::nullopt;
    if (!count)
        throw FormatException(invalidRate(rate));
    return Money(*count);
}

void Money::checkRate(std::string_view rate) {
    if (!rateBasis(rate))
        throw FormatException(invalidRate(rate));
}

Money Money::timesQty(Qty qty) const {
    // Dividing by the scale takes the quantity's four decimals out again: 2.50 times 1.5 is 250 *
    // 15000 / 10000 = 375.
    return Money(decimal_text::fittedOrTooLarge(decimal_text::divideRounded(Wide(_count) * qty.count(), Qty::scale)));
}

Money Money::dividedByQty(Qty qty) const {
    if (qty.count() == 0)
        return {};
    // The scale is multiplied in first so that the quotient stays in hundredths: 10.00 by 3 is
    // 1000 * 10000 / 30000, rounded to 333.
    return Money(decimal_text::fittedOrTooLarge(decimal_text::divideRounded(Wide(_count) * Qty::scale, qty.count())));
}
