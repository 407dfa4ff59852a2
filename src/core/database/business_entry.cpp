/*
 * Builds the record of one business, with its database file and tokens file, and converts it to
 * and from JSON. A new entry derives both file names from its id, while the default entry has
 * fixed ones. Reading goes through the constructor for the three required strings and through
 * copyWith() for the rest.
 */
#include "core/database/business_entry.h"

#include "core/utils/json_fields.h"

namespace {

// The id "a1" gives "session_a1.bin". This also fills in for stored entries that have no tokens
// name.
std::string tokensOf(const std::string& id) {
    return "session_" + id + ".bin";
}

// A missing text becomes a JSON null, so toJson() writes the same keys for every entry.
nlohmann::ordered_json orNull(const std::optional<std::string>& text) {
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json();
}

} // namespace

BusinessEntry::BusinessEntry(std::string id, std::string file, std::string tokens)
    : _id(std::move(id)), _file(std::move(file)), _tokens(std::move(tokens)) {}

BusinessEntry BusinessEntry::blank(const std::string& id) {
    return BusinessEntry(id, "fernhollow_" + id + ".sqlite", tokensOf(id));
}

BusinessEntry BusinessEntry::defaultEntry() {
    return BusinessEntry("main", "fernhollow.sqlite", "session.bin");
}

BusinessEntry BusinessEntry::fromJson(const nlohmann::ordered_json& json) {
    // The id and the file are required: at() throws when either is missing, while the other fields
    // may be absent.
    const std::string id = json.at("id").get<std::string>();
    const auto lastUsed = JsonFields::text(json, "last_used");
    // The test flag is set only by a JSON true; a missing key or another type, such as the text
    // "true", counts as false.
    return BusinessEntry(id, json.at("file").get<std::string>(),
                         JsonFields::text(json, "tokens").value_or(tokensOf(id)))
        .copyWith({
            .name = JsonFields::text(json, "name"),
            .mode = JsonFields::text(json, "mode"),
            .role = JsonFields::text(json, "role"),
            .userEmail = JsonFields::text(json, "email"),
            .serverBusinessId = JsonFields::text(json, "server_id"),
            .isTest = json.value("test", nlohmann::ordered_json()) == true,
            .lastUsed = lastUsed ? IsoTime::parseLocal(*lastUsed) : std::nullopt,
        });
}

nlohmann::ordered_json BusinessEntry::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = _id;
    json["file"] = _file;
    json["tokens"] = _tokens;
    json["name"] = orNull(_name);
    json["mode"] = orNull(_mode);
    json["role"] = orNull(_role);
    json["email"] = orNull(_userEmail);
    json["server_id"] = orNull(_serverBusinessId);
    json["test"] = _isTest;
    json["last_used"] = _lastUsed ? nlohmann::ordered_json(IsoTime::formatLocal(*_lastUsed)) : nullptr;
    return json;
}

// An unset field in the changes means "keep", so passing only a name leaves mode, role and the
// others as they were. An optional field can therefore be replaced here but not cleared.
BusinessEntry BusinessEntry::copyWith(const BusinessEntryChanges& changes) const {
    BusinessEntry entry = *this;
    if (changes.name)
        entry._name = changes.name;
    if (changes.mode)
        entry._mode = changes.mode;
    if (changes.role)
        entry._role = changes.role;
    if (changes.userEmail)
        entry._userEmail = changes.userEmail;
    if (changes.serverBusinessId)
        entry._serverBusinessId = changes.serverBusinessId;
    if (changes.isTest)
        entry._isTest = *changes.isTest;
    if (changes.lastUsed)
        entry._lastUsed = changes.lastUsed;
    return entry;
}
