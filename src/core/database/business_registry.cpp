#include "core/database/business_registry.h"

#include "core/database/registry_recovery.h"
#include "core/platform/app_files.h"
#include "core/utils/json_fields.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

bool isTextOrNull(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() || it->is_null() || it->is_string();
}

bool isEntry(const Json& json) {
    if (!json.is_object() || !JsonFields::text(json, "id") || !JsonFields::text(json, "file"))
        return false;
    for (const char* key : {"tokens", "name", "mode", "role", "email", "server_id", "last_used"}) {
        if (!isTextOrNull(json, key))
            return false;
    }
    return true;
}

bool isRegistry(const Json& json) {
    if (!json.is_object() || !isTextOrNull(json, "active") || !isTextOrNull(json, "device_id"))
        return false;
    const auto businesses = json.find("businesses");
    if (businesses == json.end() || !businesses->is_array())
        return false;
    for (const auto& element : *businesses) {
        if (!isEntry(element))
            return false;
    }
    return true;
}

} // namespace

std::string BusinessRegistry::path() const {
    return AppFiles::join(_directory, "businesses.json");
}

RegistryState BusinessRegistry::load() const {
    // Read as bytes: text that is not UTF-8 is just another damaged registry, which
    // the parser refuses.
    const auto bytes = AppFiles::readBytes(path());
    if (!bytes || bytes->empty())
        return saveDefault();
    const Json json = Json::parse(*bytes, nullptr, false);
    if (json.is_discarded() || !isRegistry(json)) {
        keepAside();
        return saveFound();
    }
    std::vector<BusinessEntry> entries;
    for (const auto& element : json["businesses"])
        entries.push_back(BusinessEntry::fromJson(element));
    if (entries.empty())
        return saveDefault();

    const auto active = JsonFields::text(json, "active");
    RegistryState state(std::move(entries), "", _directory, JsonFields::text(json, "device_id"));
    const std::string activeId = active && state.byId(*active) ? *active : state.entries().front().id();
    return state.copyWith({.activeId = activeId});
}

void BusinessRegistry::save(const RegistryState& state) const {
    Json businesses = Json::array();
    for (const auto& entry : state.entries())
        businesses.push_back(entry.toJson());
    Json json = Json::object();
    json["version"] = 1;
    json["active"] = state.activeId();
    json["device_id"] = state.deviceId() ? Json(*state.deviceId()) : Json();
    json["businesses"] = std::move(businesses);
    AppFiles::writeText(path(), json.dump(2));
}

RegistryState BusinessRegistry::saveDefault() const {
    RegistryState state({BusinessEntry::defaultEntry()}, "main", _directory);
    save(state);
    return state;
}

// The books of the lost list are still in the folder: they are listed again, the
// default business first, which stays the open one when it is among them.
RegistryState BusinessRegistry::saveFound() const {
    std::vector<BusinessEntry> entries = RegistryRecovery::entriesIn(_directory);
    if (entries.empty())
        return saveDefault();
    const std::string activeId = entries.front().id();
    RegistryState state(std::move(entries), activeId, _directory);
    save(state);
    return state;
}

// The default registry is about to replace the file: keep what it held, since it may
// be the only list of the user's businesses.
void BusinessRegistry::keepAside() const {
    AppFiles::copy(path(), path() + ".corrupt-" + IsoTime::fileStamp(IsoTime::utcNow()));
}
