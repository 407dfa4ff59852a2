/*
 * Turns UTC times into local text for the user and builds the notice of a waiting restore around
 * one; fractions below a millisecond are dropped.
 */
#include "features/backup/domain/restore_text.h"

#include <QDateTime>

#include <chrono>

QString backupTime(UtcDateTime time) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().toString("d MMM yyyy, HH:mm");
}

QString stagedRestoreText(const QString& businessName, UtcDateTime stagedAt) {
    return "A backup staged on " + backupTime(stagedAt) + " replaces the books of \"" + businessName +
           "\" the next time Quillmere starts.";
}
