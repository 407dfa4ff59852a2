#pragma once

#include "core/money/decimal_text.h"
#include "core/money/qty.h"

#include <nlohmann/json.hpp>

#include <compare>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

// An amount as an exact count of hundredths of the currency unit; carries no currency.
class Money {
public:
    constexpr Money() = default;
    constexpr explicit Money(std::int64_t hundredths) : _count(hundredths) {}
    static constexpr Money zero() { return Money(); }
    static Money units(std::int64_t n) { return Money(decimal_text::checkedProduct(n, 100)); }
    // The largest amount accepted where amounts are entered, so that the sums of
    // a business's books stay far inside the range of the count.
    static constexpr std::int64_t largestEntered = 99'999'999'999'999;
    static constexpr const char* tooLargeToEnter = "Amounts above 999,999,999,999.99 are not accepted.";

    // Reads typed or stored text: "," and blanks are dropped, one sign, the third
    // decimal rounds the magnitude half up.
    static Money parse(std::string_view text);
    // Null is zero, an integer is whole units, anything else is read by its text.
    static Money parse(const nlohmann::ordered_json& value);
    static std::optional<Money> tryParse(std::string_view text);
    static std::optional<Money> tryParse(const nlohmann::ordered_json& value);
    static Money parse(const char* text) { return parse(std::string_view(text)); }
    static Money parse(const std::string& text) { return parse(std::string_view(text)); }
    static std::optional<Money> tryParse(const char* text) { return tryParse(std::string_view(text)); }
    static std::optional<Money> tryParse(const std::string& text) { return tryParse(std::string_view(text)); }

    constexpr std::int64_t count() const { return _count; }
    // "-1234.57": always a point and two decimals, no grouping.
    std::string toDecimalString() const;
    std::string toString() const { return toDecimalString(); }

    // The amount times a percentage given as text ("15"), rounded half away from zero.
    Money percent(std::string_view rate) const;
    // Refuses, with the message of `percent`, a rate that is no number or below zero.
    static void checkRate(std::string_view rate);
    Money timesQty(Qty qty) const;
    // Zero when the quantity is zero.
    Money dividedByQty(Qty qty) const;

    template <typename Range> static Money sum(const Range& amounts) {
        Money total;
        for (const Money& amount : amounts)
            total += amount;
        return total;
    }

    Money abs() const { return _count < 0 ? -*this : *this; }
    constexpr bool isZero() const { return _count == 0; }
    constexpr bool isEnterable() const { return _count >= -largestEntered && _count <= largestEntered; }
    constexpr bool isNegative() const { return _count < 0; }

    Money operator+(Money other) const { return Money(decimal_text::checkedSum(_count, other._count)); }
    Money operator-(Money other) const { return Money(decimal_text::checkedDifference(_count, other._count)); }
    Money operator-() const { return Money(decimal_text::checkedDifference(0, _count)); }
    Money& operator+=(Money other) { return *this = *this + other; }
    Money& operator-=(Money other) { return *this = *this - other; }
    constexpr auto operator<=>(const Money&) const = default;
    friend std::ostream& operator<<(std::ostream& out, Money value) { return out << value.toDecimalString(); }

private:
    std::int64_t _count = 0;
};
