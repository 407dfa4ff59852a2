/*
 * Builds a changed copy of a status: absent changes keep the current value, and the error can be
 * cleared but not replaced here.
 */
#include "core/sync/sync_status.h"

SyncStatus SyncStatus::copyWith(const SyncStatusChanges& changes) const {
    return {.syncing = changes.syncing.value_or(syncing),
            .lastSyncedAt = lastSyncedAt,
            .pending = changes.pending.value_or(pending),
            .error = changes.clearError ? std::nullopt : error,
            .rejected = changes.rejected.value_or(rejected)};
}
