#pragma once

#include "core/utils/iso_time.h"

#include <QString>

// A time of the backups and restores as the user reads it: local, "d MMM yyyy, HH:mm".
QString backupTime(UtcDateTime time);

// What every screen says of a restore waiting for the next start: when it was staged
// and whose books it replaces.
QString stagedRestoreText(const QString& businessName, UtcDateTime stagedAt);
