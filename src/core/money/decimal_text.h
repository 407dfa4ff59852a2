#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Reads and writes the decimal text that amounts and quantities are stored and typed as,
// as exact integer counts of a fixed fraction of a unit.
namespace decimal_text {

// The text without surrounding white space and without any of the `dropped` characters.
std::string trimmedWithout(std::string_view text, std::string_view dropped);

// The text form of a stored or given value; a real as its shortest decimal text.
std::string textOf(const nlohmann::ordered_json& value);

// The count of 10^-decimals units in the text, or nothing when the text is no number.
// One leading sign; the digit after the kept decimals rounds the magnitude half up.
std::optional<std::int64_t> parseScaled(std::string_view text, int decimals);

// Wide enough for the product of any two counts.
using Wide = __int128;

// What the checked operations raise instead of wrapping around.
inline constexpr const char* tooLarge = "The amount is too large.";

std::int64_t checkedSum(std::int64_t a, std::int64_t b);
std::int64_t checkedDifference(std::int64_t a, std::int64_t b);
std::int64_t checkedProduct(std::int64_t a, std::int64_t b);

// Integer division rounded to the nearest integer, halves away from zero; nothing
// when the quotient does not fit a count.
std::optional<std::int64_t> divideRounded(Wide numerator, std::int64_t denominator);
// The count, or the format error of a result too large for one.
std::int64_t fittedOrTooLarge(std::optional<std::int64_t> count);

// The size of a count without its sign; the most negative count too.
constexpr std::uint64_t magnitude(std::int64_t count) {
    return count < 0 ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
}

// The plain text form of a non-negative count's fraction digits, zero-padded to `decimals`.
std::string fractionDigits(std::int64_t fraction, int decimals);

} // namespace decimal_text
