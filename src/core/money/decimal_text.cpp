/*
 * Exact integer arithmetic behind amounts and quantities. Text is cleaned, then parsed into a
 * count of a fixed fraction of a unit, and the counts are combined by operations that detect
 * overflow. Failure takes two forms: an empty optional, which leaves the message to the caller,
 * and a format exception for results that do not fit.
 */
#include "core/money/decimal_text.h"

#include "core/utils/format_exception.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>

namespace decimal_text {

namespace {

// True for an empty text as well, which lets ".5" and "5." pass as numbers.
bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// `decimals` must be at most 18, as 10^19 does not fit the type.
std::int64_t pow10(int decimals) {
    std::int64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    return scale;
}

} // namespace

std::string trimmedWithout(std::string_view text, std::string_view dropped) {
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string_view::npos)
        return {};
    // The second search cannot fail, because a character that is not white space has already been
    // found.
    text = text.substr(first, text.find_last_not_of(" \t\r\n\f\v") - first + 1);
    std::string kept;
    std::copy_if(text.begin(), text.end(), std::back_inserter(kept),
                 [&](char c) { return dropped.find(c) == std::string_view::npos; });
    return kept;
}

std::string textOf(const nlohmann::ordered_json& value) {
    if (value.is_string())
        return value.get<std::string>();
    // The shortest text that reads back as the same double, so 0.1 stays "0.1". It may carry an
    // exponent, as in "1e+30", which parseScaled does not take for a number.
    if (value.is_number_float()) {
        char buffer[64];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value.get<double>()).ptr;
        return std::string(buffer, end);
    }
    return value.dump();
}

std::optional<std::int64_t> parseScaled(std::string_view text, int decimals) {
    if (text.empty())
        return 0;
    bool negative = false;
    if (text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    } else if (text.front() == '+') {
        text.remove_prefix(1);
    }

    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    if (fraction.find('.') != std::string_view::npos || !allDigits(whole) || !allDigits(fraction))
        return std::nullopt;

    const std::int64_t scale = pow10(decimals);
    std::int64_t units = 0;
    for (const char c : whole) {
        if (units > (std::numeric_limits<std::int64_t>::max() - (c - '0')) / 10 / scale)
            return std::nullopt;
        units = units * 10 + (c - '0');
    }

    std::int64_t part = 0;
    if (!fraction.empty()) {
        // Keeps one digit more than needed, to decide the rounding, and ignores the rest. With two
        // decimals "1.005" gives "005" and rounds up to 101, while "1.00499" gives "004" and stays
        // at 100.
        std::string padded(fraction.substr(0, decimals + 1));
        padded.resize(decimals + 1, '0');
        for (int i = 0; i < decimals; ++i)
            part += (padded[i] - '0') * pow10(decimals - 1 - i);
        // The carry may fill a whole unit: "1.999" makes `part` 100, and adding it to the scaled
        // whole part gives 200.
        if (padded[decimals] >= '5')
            part += 1;
    }
    // The largest whole part still fits, but its fraction may not.
    if (units * scale > std::numeric_limits<std::int64_t>::max() - part)
        return std::nullopt;
    const std::int64_t count = units * scale + part;
    // The sign comes last, so rounding works on the magnitude and "-1.005" becomes -101.
    return negative ? -count : count;
}

std::int64_t checkedSum(std::int64_t a, std::int64_t b) {
    std::int64_t result = 0;
    // The builtin reports overflow instead of causing undefined behaviour, so the wrapped result
    // is never returned.
    if (__builtin_add_overflow(a, b, &result))
        throw FormatException(tooLarge);
    return result;
}

std::int64_t checkedDifference(std::int64_t a, std::int64_t b) {
    std::int64_t result = 0;
    if (__builtin_sub_overflow(a, b, &result))
        throw FormatException(tooLarge);
    return result;
}

std::int64_t checkedProduct(std::int64_t a, std::int64_t b) {
    std::int64_t result = 0;
    if (__builtin_mul_overflow(a, b, &result))
        throw FormatException(tooLarge);
    return result;
}

// The denominator must not be zero.
std::optional<std::int64_t> divideRounded(Wide numerator, std::int64_t denominator) {
    Wide quotient = numerator / denominator;
    const Wide remainder = numerator % denominator;
    const auto magnitude = [](Wide v) { return v < 0 ? -v : v; };
    // Division truncates towards zero, so a remainder of at least half the denominator moves the
    // quotient one step away from zero: -250 / 100 gives -2 with remainder -50 and becomes -3. The
    // direction comes from the operands, because a quotient of 0, as in -60 / 100, has no sign.
    if (magnitude(remainder) * 2 >= magnitude(denominator))
        quotient += ((numerator < 0) != (denominator < 0)) ? -1 : 1;
    if (quotient < std::numeric_limits<std::int64_t>::min() || quotient > std::numeric_limits<std::int64_t>::max())
        return std::nullopt;
    return static_cast<std::int64_t>(quotient);
}

std::int64_t fittedOrTooLarge(std::optional<std::int64_t> count) {
    if (!count)
        throw FormatException(tooLarge);
    return *count;
}

std::string fractionDigits(std::int64_t fraction, int decimals) {
    std::string digits = std::to_string(fraction);
    // Pads on the left, so 5 with two decimals gives "05". The minimum keeps the unsigned
    // subtraction from wrapping when there are more digits than `decimals`.
    return std::string(static_cast<std::size_t>(decimals) - std::min<std::size_t>(digits.size(), decimals),
                       '0') +
           digits;
}

} // namespace decimal_text
