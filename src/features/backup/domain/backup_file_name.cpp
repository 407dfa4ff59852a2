/*
 * Builds the suggested name; "Tom & Co." becomes "Tom_Co_", so two underscores then stand before
 * the time.
 */
#include "features/backup/domain/backup_file_name.h"

#include <QRegularExpression>

QString backupFileName(const QString& businessName, const QDateTime& localTime) {
    static const QRegularExpression unsafe("[^A-Za-z0-9]+");
    QString safe = businessName;
    safe.replace(unsafe, "_");
    return safe + "_" + localTime.toString("yyyy-MM-dd_HHmm") + ".fhbackup";
}
