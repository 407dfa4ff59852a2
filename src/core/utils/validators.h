#pragma once

#include <optional>
#include <string>

// The checks of form fields. Each gives the message to show under the field, or
// none when the value passes; an absent value is an empty field.
class Validators {
public:
    using Message = std::optional<std::string>;
    using Text = std::optional<std::string>;

    static Message required(const Text& value, const std::string& label);
    static Message money(const Text& value, bool required = true);
    static Message quantity(const Text& value, bool required = true);
    static Message percent(const Text& value);
    static Message tin(const Text& value);
    static Message email(const Text& value);
    static Message password(const Text& value);
};
