#pragma once

#include <array>
#include <optional>
#include <string>

// The currencies a business can keep its books in.
class AppCurrency {
public:
    enum Value { szl, zar };

    constexpr AppCurrency(Value value = szl) : _value(value) {}

    static constexpr std::array<Value, 2> values() { return {szl, zar}; }
    // The currency whose code is exactly `code`; szl for any other code or none.
    static AppCurrency fromCode(const std::optional<std::string>& code);

    constexpr Value value() const { return _value; }
    std::string code() const;
    std::string symbol() const;
    std::string displayName() const;
    // As the currency list shows it: "SZL - Lilangeni (E)".
    std::string label() const;

    constexpr bool operator==(const AppCurrency&) const = default;

private:
    Value _value;
};
