/*
 * Checks form input and returns a message for the user, or nothing when the value is acceptable.
 * Apart from the password check, which counts blanks as typed, the checks trim first and treat a
 * missing value as empty. Amounts and quantities pass two stages: a pattern for the shape, then
 * Money or Qty for the size. The first failure decides the message.
 */
#include "core/utils/validators.h"

#include "core/money/decimal_text.h"
#include "core/money/money.h"
#include "core/utils/float_text.h"

#include <algorithm>
#include <regex>

namespace {

std::string trimmed(const Validators::Text& value) {
    return value ? decimal_text::trimmedWithout(*value, "") : "";
}

bool matches(const std::string& text, const char* pattern) {
    // regex_match has to cover the whole text, so a valid part inside a longer text is not enough.
    return std::regex_match(text, std::regex(pattern));
}

// An amount or quantity: digits, a point and at most `decimals` more digits; a
// comma anywhere is ignored.
bool isUnsignedDecimal(const std::string& text, const char* pattern) {
    return matches(decimal_text::trimmedWithout(text, ","), pattern);
}

} // namespace

Validators::Message Validators::required(const Text& value, const std::string& label) {
    if (trimmed(value).empty())
        return label + " is required";
    return std::nullopt;
}

Validators::Message Validators::money(const Text& value, bool required) {
    const std::string text = trimmed(value);
    if (text.empty())
        return required ? Message("Enter an amount") : std::nullopt;
    // Needs a digit before the point and one or two after it: "125." and ".5" are refused, and so
    // is a sign.
    if (!isUnsignedDecimal(text, R"(^\d+(\.\d{1,2})?$)"))
        return "Use a number like 125.50 (no negatives)";
    const auto amount = Money::tryParse(text);
    // The shape is already known to be right, so a failed parse gets the same message as an amount
    // over the limit.
    if (!amount || !amount->isEnterable())
        return Money::tooLargeToEnter;
    return std::nullopt;
}

Validators::Message Validators::quantity(const Text& value, bool required) {
    const std::string text = trimmed(value);
    if (text.empty())
        return required ? Message("Enter a quantity") : std::nullopt;
    // Up to four decimals, against two for money: "2.1255" passes and "2.12555" does not.
    if (!isUnsignedDecimal(text, R"(^\d+(\.\d{1,4})?$)"))
        return "Use a number like 2 or 2.5";
    const auto quantity = Qty::tryParse(text);
    if (!quantity || !quantity->isEnterable())
        return Qty::tooLargeToEnter;
    return std::nullopt;
}

Validators::Message Validators::percent(const Text& value) {
    const std::string text = trimmed(value);
    if (text.empty())
        return "Enter a rate";
    const auto rate = FloatText::tryParse(text);
    if (!rate)
        return "Enter a number";
    // Both ends are allowed. NaN would pass these comparisons, but FloatText has already refused
    // it.
    if (*rate < 0 || *rate > 100)
        return "Must be between 0 and 100";
    return std::nullopt;
}

Validators::Message Validators::tin(const Text& value) {
    const std::string text = trimmed(value);
    // An empty value is accepted, so the field is optional; otherwise 4 to 20 characters must
    // remain after trimming.
    if (!text.empty() && !matches(text, R"(^[A-Za-z0-9\-/ ]{4,20}$)"))
        return "Check the TIN format";
    return std::nullopt;
}

Validators::Message Validators::email(const Text& value) {
    const std::string text = trimmed(value);
    if (text.empty())
        return "Email is required";
    if (!matches(text, R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"))
        return "Enter a valid email";
    return std::nullopt;
}

Validators::Message Validators::password(const Text& value) {
    // Characters, not bytes: continuation bytes of UTF-8 are not counted.
    const auto characters =
        value ? std::count_if(value->begin(), value->end(), [](char c) { return (c & 0xC0) != 0x80; }) : 0;
    // A missing value counts as 0. Seven plain letters and one "é" make 8 characters, although
    // they take 9 bytes.
    if (characters < 8)
        return "Use at least 8 characters";
    return std::nullopt;
}
