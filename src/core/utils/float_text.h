#pragma once

#include <optional>
#include <string_view>

// Reads rates and other plain numbers typed as text.
class FloatText {
public:
    // The finite number the text spells (surrounding blanks, one sign, decimals and
    // an exponent allowed); none for anything else, infinity and NaN included.
    static std::optional<double> tryParse(std::string_view text);
};
