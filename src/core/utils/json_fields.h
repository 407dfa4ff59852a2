#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// Reading optional members of JSON objects from files and replies.
class JsonFields {
public:
    // The member's text; none when it is missing, null or not text.
    static std::optional<std::string> text(const nlohmann::ordered_json& object, const char* key) {
        const auto it = object.find(key);
        if (it == object.end() || !it->is_string())
            return std::nullopt;
        return it->get<std::string>();
    }

    // The member's text; empty when it is missing, null or not text.
    static std::string textOrEmpty(const nlohmann::ordered_json& object, const char* key) {
        return text(object, key).value_or(std::string());
    }

    // The member itself; null when it is missing.
    static const nlohmann::ordered_json& field(const nlohmann::ordered_json& object, const char* key) {
        static const nlohmann::ordered_json null;
        const auto it = object.find(key);
        return it == object.end() ? null : *it;
    }

    // A value to store: the text, or null when there is none.
    static nlohmann::ordered_json orNull(const std::optional<std::string>& text) {
        return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json();
    }
};
