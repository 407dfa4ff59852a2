#pragma once

#include <optional>
#include <string>

// Where a business keeps its data: only here, or replicated with the API server.
// Stored by its name ("offline", "online").
class StorageMode {
public:
    enum Value { offline, online };

    constexpr StorageMode(Value value) : _value(value) {}
    constexpr operator Value() const { return _value; }

    // The member of exactly that name; none for any other text.
    static std::optional<StorageMode> parse(const std::optional<std::string>& name);
    std::string name() const;
    // "StorageMode.offline"
    std::string toString() const { return "StorageMode." + name(); }

private:
    Value _value;
};
