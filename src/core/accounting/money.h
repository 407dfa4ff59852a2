#pragma once

#include "core/accounting/qty.h"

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
    static constexpr Money units(std::int64_t n) { return Money(n * 100); }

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
    Money timesQty(Qty qty) const;
    // Zero when the quantity is zero.
    Money dividedByQty(Qty qty) const;

    template <typename Range> static Money sum(const Range& amounts) {
        Money total;
        for (const Money& amount : amounts)
            total += amount;
        return total;
    }

    constexpr Money abs() const { return Money(_count < 0 ? -_count : _count); }
    constexpr bool isZero() const { return _count == 0; }
    constexpr bool isNegative() const { return _count < 0; }

    constexpr Money operator+(Money other) const { return Money(_count + other._count); }
    constexpr Money operator-(Money other) const { return Money(_count - other._count); }
    constexpr Money operator-() const { return Money(-_count); }
    Money& operator+=(Money other) {
        _count += other._count;
        return *this;
    }
    Money& operator-=(Money other) {
        _count -= other._count;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;
    friend std::ostream& operator<<(std::ostream& out, Money value) { return out << value.toDecimalString(); }

private:
    std::int64_t _count = 0;
};
