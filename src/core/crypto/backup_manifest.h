#pragma once

#include "core/utils/iso_time.h"

#include <string>
#include <string_view>

// What a backup says about itself: stored as "manifest.json" inside the archive.
struct BackupManifest {
    std::string businessId;
    std::string businessName;
    UtcDateTime createdAt;
    int schemaVersion = 0;
    std::string dbSha256; // 64 lowercase hexadecimal digits

    // Compact JSON with the members in their fixed order.
    std::string toJson() const;
    // Reads the members it needs; "format" is ignored. JSON and type errors pass
    // through, a creation time that is no ISO-8601 text is a FormatException.
    static BackupManifest fromJson(std::string_view text);

    bool operator==(const BackupManifest&) const = default;
};
