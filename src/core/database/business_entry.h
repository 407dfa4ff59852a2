#pragma once

#include "core/utils/iso_time.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// Fields of a registry entry that may change; a field left empty keeps its old value.
struct BusinessEntryChanges {
    std::optional<std::string> name;
    std::optional<std::string> mode;
    std::optional<std::string> role;
    std::optional<std::string> userEmail;
    std::optional<std::string> serverBusinessId;
    std::optional<bool> isTest;
    std::optional<LocalDateTime> lastUsed;
};

// One business of the installation as the registry lists it. Immutable: id, database
// file and token file are fixed when the entry is made, the rest changes by copyWith.
class BusinessEntry {
public:
    BusinessEntry(std::string id, std::string file, std::string tokens);

    // "fernhollow_<id>.sqlite" and "session_<id>.bin".
    static BusinessEntry blank(const std::string& id);
    // The business every installation starts with.
    static BusinessEntry defaultEntry();
    // Expects an object whose "id" and "file" are text and whose other text members
    // are text or null; a missing token file gets the name blank() would give.
    static BusinessEntry fromJson(const nlohmann::ordered_json& json);
    // All ten members in the registry file's order.
    nlohmann::ordered_json toJson() const;

    BusinessEntry copyWith(const BusinessEntryChanges& changes) const;

    const std::string& id() const { return _id; }
    const std::string& file() const { return _file; }
    const std::string& tokens() const { return _tokens; }
    const std::optional<std::string>& name() const { return _name; }
    const std::optional<std::string>& mode() const { return _mode; }
    const std::optional<std::string>& role() const { return _role; }
    const std::optional<std::string>& userEmail() const { return _userEmail; }
    const std::optional<std::string>& serverBusinessId() const { return _serverBusinessId; }
    bool isTest() const { return _isTest; }
    const std::optional<LocalDateTime>& lastUsed() const { return _lastUsed; }
    bool isOnline() const { return _mode == "online"; }

    bool operator==(const BusinessEntry&) const = default;

private:
    std::string _id;
    std::string _file;
    std::string _tokens;
    std::optional<std::string> _name;
    std::optional<std::string> _mode;
    std::optional<std::string> _role;
    std::optional<std::string> _userEmail;
    std::optional<std::string> _serverBusinessId;
    bool _isTest = false;
    std::optional<LocalDateTime> _lastUsed;
};
