/*
 * Turns a backup's manifest into JSON text and back; both directions must agree on the keys and
 * the time format, or a written backup could not be restored.
 */
#include "core/crypto/backup_manifest.h"

#include "core/utils/format_exception.h"

#include <nlohmann/json.hpp>

namespace {

UtcDateTime parsedTime(const std::string& text) {
    const auto time = IsoTime::parseUtc(text);
    if (!time)
        throw FormatException("Invalid date format: " + text);
    return *time;
}

} // namespace

std::string BackupManifest::toJson() const {
    // ordered_json keeps the order of insertion; a plain json object would sort its keys.
    nlohmann::ordered_json json;
    json["format"] = 1;
    json["business_id"] = businessId;
    json["business_name"] = businessName;
    json["created_at"] = IsoTime::formatUtc(createdAt);
    json["schema_version"] = schemaVersion;
    json["db_sha256"] = dbSha256;
    return json.dump();
}

BackupManifest BackupManifest::fromJson(std::string_view text) {
    const auto json = nlohmann::json::parse(text);
    // at() throws on a missing member, where operator[] on this const value would be undefined
    // behaviour.
    return {
        .businessId = json.at("business_id").get<std::string>(),
        .businessName = json.at("business_name").get<std::string>(),
        .createdAt = parsedTime(json.at("created_at").get<std::string>()),
        .schemaVersion = json.at("schema_version").get<int>(),
        .dbSha256 = json.at("db_sha256").get<std::string>(),
    };
}
