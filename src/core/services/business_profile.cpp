/*
 * Converts a business profile between database rows, the server's JSON and the struct. Both
 * readers share one function for the fields that look alike and then add the tax switch and the
 * logo path, which differ by source. Missing optional fields fall back to defaults, while a
 * missing id or name or a value of the wrong type mostly ends in a TypeError.
 */
#include "core/services/business_profile.h"

#include "core/money/decimal_text.h"
#include "core/utils/app_exception.h"
#include "core/utils/float_text.h"

#include <cmath>
#include <limits>

namespace {

using Json = nlohmann::ordered_json;

// Treats a null value like a missing key. The key is checked first because reading an absent one
// from a const JSON object is not allowed.
bool has(const Json& object, const char* key) {
    return object.contains(key) && !object[key].is_null();
}

// Null is refused as well, but an empty text passes.
std::string requiredText(const Json& object, const char* key) {
    if (!object.contains(key) || !object[key].is_string())
        throw TypeError(std::string("A business profile needs a text \"") + key + "\".");
    return object[key].get<std::string>();
}

// Missing or null gives no value; a number or other type throws instead of being converted.
std::optional<std::string> optionalText(const Json& object, const char* key) {
    if (!has(object, key))
        return std::nullopt;
    if (!object[key].is_string())
        throw TypeError(std::string("The business profile's \"") + key + "\" must be text.");
    return object[key].get<std::string>();
}

// Any number, truncated towards zero.
int wholeNumber(const Json& object, const char* key, int fallback) {
    if (!has(object, key))
        return fallback;
    if (!object[key].is_number())
        throw TypeError(std::string("The business profile's \"") + key + "\" must be a number.");
    // Truncating comes before the range check, so 2.9 gives 2 and -0.5 gives 0.
    const double number = std::trunc(object[key].get<double>());
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    // Converting a double outside the range of int would be undefined behaviour.
    if (!(number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()))
        throw TypeError(std::string("The business profile's \"") + key + "\" is out of range.");
    return static_cast<int>(number);
}

// Fields read alike from a row and from the server's JSON.
BusinessProfile commonFields(const Json& object) {
    BusinessProfile profile;
    profile.id = requiredText(object, "id");
    profile.name = requiredText(object, "name");
    profile.tin = optionalText(object, "tin");
    profile.address = optionalText(object, "address");
    profile.phone = optionalText(object, "phone");
    profile.email = optionalText(object, "email");
    // Without a rate the struct's default of "0" stays.
    if (has(object, "tax_rate"))
        profile.taxRate = decimal_text::textOf(object["tax_rate"]);
    profile.taxLabel = optionalText(object, "tax_label").value_or("VAT");
    // A currency that is missing or not text is passed on as no code instead of throwing.
    profile.currency = AppCurrency::fromCode(has(object, "currency") && object["currency"].is_string()
                                                 ? object["currency"].get<std::string>()
                                                 : std::optional<std::string>());
    profile.decimalPlaces = wholeNumber(object, "decimal_places", 2);
    profile.fiscalYearStartMonth = wholeNumber(object, "fiscal_year_start_month", 4);
    return profile;
}

// Absent text becomes an explicit null, so its key is still present in the JSON sent.
Json textOrNull(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json();
}

// The rate as a JSON number: whole rates as integers, 0 when the text is no number.
Json rateNumber(const std::string& rate) {
    // "15" gives the integer 15, "14.5" stays 14.5 and "abc" gives 0. The bound of 1e15 keeps the
    // cast well inside 64 bits; larger whole rates go out as doubles.
    const double value = FloatText::tryParse(rate).value_or(0);
    if (value == std::trunc(value) && std::abs(value) < 1e15)
        return static_cast<std::int64_t>(value);
    return value;
}

} // namespace

BusinessProfile BusinessProfile::fromRow(const Row& row) {
    BusinessProfile profile = commonFields(row);
    profile.logoPath = optionalText(row, "logo_path");
    // In a row the switch is an integer, and only 1 turns tax on; null, 0 or a missing column
    // leaves it off.
    profile.taxEnabled = row.contains("tax_enabled") && row["tax_enabled"].is_number_integer() &&
                         row["tax_enabled"].get<std::int64_t>() == 1;
    return profile;
}

BusinessProfile BusinessProfile::fromJson(const nlohmann::ordered_json& json,
                                          std::optional<std::string> logoPath) {
    BusinessProfile profile = commonFields(json);
    profile.logoPath = std::move(logoPath);
    // The server may send the switch as true or as the number 1. A missing key becomes null, which
    // matches neither and means off.
    const Json taxEnabled = json.contains("tax_enabled") ? json["tax_enabled"] : Json();
    profile.taxEnabled = (taxEnabled.is_boolean() && taxEnabled.get<bool>()) ||
                         (taxEnabled.is_number() && taxEnabled.get<double>() == 1);
    return profile;
}

nlohmann::ordered_json BusinessProfile::toJson() const {
    return {
        {"name", name},
        {"tin", textOrNull(tin)},
        {"address", textOrNull(address)},
        {"phone", textOrNull(phone)},
        {"email", textOrNull(email)},
        {"tax_enabled", taxEnabled},
        {"tax_rate", rateNumber(taxRate)},
        {"tax_label", taxLabel},
        {"currency", currency.code()},
        {"decimal_places", decimalPlaces},
        {"fiscal_year_start_month", fiscalYearStartMonth},
    };
}
