/*
 * Reads and writes quantities held as ten-thousandths of a unit. Typed and stored values both end
 * in the shared decimal parser, and writing splits the count again into a whole part and a
 * fraction.
 */
#include "core/money/qty.h"

#include "core/money/decimal_text.h"
#include "core/utils/format_exception.h"

namespace {

std::optional<Qty> readQty(std::string_view text) {
    // Only commas are dropped inside the number, so "1,250.5" gives 12505000 but a blank between
    // digits makes the text unreadable.
    const auto count = decimal_text::parseScaled(decimal_text::trimmedWithout(text, ","), 4);
    return count ? std::optional(Qty(*count)) : std::nullopt;
}

} // namespace

Qty Qty::parse(std::string_view text) {
    if (const auto qty = readQty(text))
        return *qty;
    throw FormatException("Invalid quantity: " + std::string(text));
}

Qty Qty::parse(const nlohmann::ordered_json& value) {
    if (value.is_null())
        return {};
    if (value.is_number_integer())
        return units(value.get<std::int64_t>());
    return parse(decimal_text::textOf(value));
}

std::optional<Qty> Qty::tryParse(std::string_view text) {
    return readQty(text);
}

std::optional<Qty> Qty::tryParse(const nlohmann::ordered_json& value) {
    // Covers unreadable text and whole numbers that overflow when scaled, as both raise this
    // exception.
    try {
        return parse(value);
    } catch (const FormatException&) {
        return std::nullopt;
    }
}

std::string Qty::toString() const {
    const std::uint64_t magnitude = decimal_text::magnitude(_count);
    std::string fraction = decimal_text::fractionDigits(static_cast<std::int64_t>(magnitude % scale), 4);
    // A count of 25000 has the fraction "5000", which shrinks to "5" and prints as "2.5". For
    // "0000" the search returns npos, adding 1 wraps it to 0, and the whole fraction is erased, so
    // no point is written.
    fraction.erase(fraction.find_last_not_of('0') + 1);
    std::string text = _count < 0 ? "-" : "";
    text += std::to_string(magnitude / scale);
    if (!fraction.empty()) {
        text += '.';
        text += fraction;
    }
    return text;
}
