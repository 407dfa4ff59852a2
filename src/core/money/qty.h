#pragma once

#include "core/money/decimal_text.h"

#include <nlohmann/json.hpp>

#include <compare>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

// A quantity as an exact count of ten-thousandths of a unit.
class Qty {
public:
    static constexpr std::int64_t scale = 10000;

    constexpr Qty() = default;
    constexpr explicit Qty(std::int64_t tenThousandths) : _count(tenThousandths) {}
    static constexpr Qty zero() { return Qty(); }
    static Qty units(std::int64_t n) { return Qty(decimal_text::checkedProduct(n, scale)); }
    // The largest quantity accepted where quantities are entered.
    static constexpr std::int64_t largestEntered = 999'999'999 * scale;
    static constexpr const char* tooLargeToEnter = "Quantities above 999,999,999 are not accepted.";

    // Reads typed or stored text: "," are dropped, one sign, the fifth decimal rounds.
    static Qty parse(std::string_view text);
    // Null is zero, an integer is whole units, anything else is read by its text.
    static Qty parse(const nlohmann::ordered_json& value);
    static std::optional<Qty> tryParse(std::string_view text);
    static std::optional<Qty> tryParse(const nlohmann::ordered_json& value);
    static Qty parse(const char* text) { return parse(std::string_view(text)); }
    static Qty parse(const std::string& text) { return parse(std::string_view(text)); }
    static std::optional<Qty> tryParse(const char* text) { return tryParse(std::string_view(text)); }
    static std::optional<Qty> tryParse(const std::string& text) { return tryParse(std::string_view(text)); }

    constexpr std::int64_t count() const { return _count; }
    constexpr bool isEnterable() const { return _count >= -largestEntered && _count <= largestEntered; }
    // Trailing zeros of the fraction dropped: "2.5", "2", "0.0001".
    std::string toString() const;

    Qty operator+(Qty other) const { return Qty(decimal_text::checkedSum(_count, other._count)); }
    Qty operator-(Qty other) const { return Qty(decimal_text::checkedDifference(_count, other._count)); }
    Qty operator-() const { return Qty(decimal_text::checkedDifference(0, _count)); }
    Qty& operator+=(Qty other) { return *this = *this + other; }
    Qty& operator-=(Qty other) { return *this = *this - other; }
    constexpr auto operator<=>(const Qty&) const = default;
    friend std::ostream& operator<<(std::ostream& out, Qty value) { return out << value.toString(); }

private:
    std::int64_t _count = 0;
};
