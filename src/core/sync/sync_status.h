#pragma once

#include "core/utils/iso_time.h"

#include <cstdint>
#include <optional>
#include <string>

struct SyncStatusChanges {
    std::optional<bool> syncing;
    std::optional<std::int64_t> pending;
    std::optional<std::int64_t> rejected;
    bool clearError = false;
};

// What the sync indicator shows: a run in progress, the end of the last good run, the
// rows waiting for the server, the rows it refused and the failure of the last run.
struct SyncStatus {
    bool syncing = false;
    std::optional<LocalDateTime> lastSyncedAt;
    std::int64_t pending = 0;
    std::optional<std::string> error;
    std::int64_t rejected = 0;

    SyncStatus copyWith(const SyncStatusChanges& changes) const;
    bool operator==(const SyncStatus&) const = default;
};
