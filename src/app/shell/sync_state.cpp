/*
 * Maps storage mode and sync status to what the indicator shows. The checks run in order of
 * precedence and the first match wins, so a running sync hides an earlier error, and an error
 * hides refused rows. Online, count carries the pending rows, even where the text counts the
 * refused ones.
 */
#include "app/shell/sync_state.h"

#include "shared/theme/app_colors.h"

#include <QTime>

namespace {

QString hoursAndMinutes(const LocalDateTime& time) {
    const auto sinceMidnight = time - std::chrono::floor<std::chrono::days>(time);
    // Seconds are dropped: 13:05:59 is 785 whole minutes, which split into 13 and 5 and read
    // "13:05".
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(sinceMidnight).count();
    return QTime(static_cast<int>(minutes / 60), static_cast<int>(minutes % 60)).toString("HH:mm");
}

QString notAccepted(std::int64_t count) {
    return QString::number(count) + (count == 1 ? " change not accepted" : " changes not accepted");
}

} // namespace

SyncState SyncState::of(const std::optional<StorageMode>& mode, const SyncStatus& status) {
    // An empty mode is unequal to online as well and ends here.
    if (mode != StorageMode::online)
        return {AppColors::teal, "computer", "Saved on this computer", 0};
    if (status.syncing)
        return {AppColors::sky, "sync", "Syncing...", status.pending};
    if (status.error)
        return {AppColors::amber, "cloud_off", "Offline - changes saved locally", status.pending};
    // Refused rows never reach the other devices: the books are not in step, whatever the last run did.
    if (status.rejected > 0)
        return {AppColors::red, "sync_problem", notAccepted(status.rejected), status.pending};
    if (!status.lastSyncedAt)
        return {AppColors::green, "cloud_done", "Connected", status.pending};
    return {AppColors::green, "cloud_done", "Synced " + hoursAndMinutes(*status.lastSyncedAt), status.pending};
}
