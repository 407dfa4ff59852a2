#pragma once

#include "core/database/storage_mode.h"
#include "core/sync/sync_status.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>

// What the sync indicator shows for the session's storage mode and the sync status.
struct SyncState {
    QColor colour;
    QString icon;
    QString text;
    std::int64_t count = 0;

    static SyncState of(const std::optional<StorageMode>& mode, const SyncStatus& status);
};
