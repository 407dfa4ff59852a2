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
};
