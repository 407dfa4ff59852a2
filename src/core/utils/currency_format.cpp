/*
 * Turns a signed count of hundredths into text: format splits off the sign, digitsOf rounds and
 * places the decimal point, grouped inserts the commas, and the symbol and sign go in front last.
 * Stored text is parsed first and then takes the same path.
 */
#include "core/utils/currency_format.h"

#include <algorithm>
#include <cstdint>

namespace {

std::string grouped(std::uint64_t units) {
    const std::string digits = std::to_string(units);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits still to come are a multiple of three: in 12345 only
        // before index 2.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

std::string padded(std::uint64_t fraction, int width) {
    std::string digits = std::to_string(fraction);
    return std::string(static_cast<std::size_t>(width) - std::min(digits.size(), std::size_t(width)), '0') +
           digits;
}

// The magnitude in hundredths as digits with `decimals` places.
std::string digitsOf(std::uint64_t hundredths, int decimals) {
    switch (decimals) {
    case 0:
        // Adding half a unit before the division rounds: 1250 gives 13, 1249 gives 12.
        return grouped((hundredths + 50) / 100);
    case 1: {
        // Rounded as one number so that a carry reaches the units: 1995 becomes 200 tenths,
        // "20.0".
        const std::uint64_t tenths = (hundredths + 5) / 10;
        return grouped(tenths / 10) + "." + std::to_string(tenths % 10);
    }
    default:
        // Places after the second are zeros: 1205 with four decimals gives "12.0500". The
        // constructor raises negative settings to 0, so decimals is at least 2 here.
        return grouped(hundredths / 100) + "." + padded(hundredths % 100, 2) +
               std::string(static_cast<std::size_t>(decimals - 2), '0');
    }
}

} // namespace

CurrencyFormat::CurrencyFormat(AppCurrency currency, int decimalPlaces)
    : _currency(currency), _decimalPlaces(std::max(decimalPlaces, 0)) {}

std::string CurrencyFormat::format(Money amount, bool symbol) const {
    const std::int64_t count = amount.count();
    // Negated as unsigned so that the smallest amount has a magnitude too.
    const std::uint64_t magnitude = count < 0 ? 0 - static_cast<std::uint64_t>(count) : count;
    std::string text = digitsOf(magnitude, _decimalPlaces);
    if (symbol)
        text = _currency.symbol() + " " + text;
    return count < 0 ? "-" + text : text;
}

std::string CurrencyFormat::formatString(std::string_view text, bool symbol) const {
    return format(Money::tryParse(text).value_or(Money::zero()), symbol);
}
