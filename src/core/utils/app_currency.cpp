/*
 * Maps each currency to its code, symbol and name; the text getters test for zar and otherwise
 * answer for szl.
 */
#include "core/utils/app_currency.h"

AppCurrency AppCurrency::fromCode(const std::optional<std::string>& code) {
    // The match is case-sensitive: "ZAR" gives zar, while "zar" falls through to szl.
    for (const Value value : values())
        if (code && AppCurrency(value).code() == *code)
            return value;
    return szl;
}

std::string AppCurrency::code() const {
    return _value == zar ? "ZAR" : "SZL";
}

std::string AppCurrency::symbol() const {
    return _value == zar ? "R" : "E";
}

std::string AppCurrency::displayName() const {
    return _value == zar ? "South African Rand" : "Lilangeni";
}

std::string AppCurrency::label() const {
    return code() + " - " + displayName() + " (" + symbol() + ")";
}
