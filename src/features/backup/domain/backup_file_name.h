#pragma once

#include <QDateTime>
#include <QString>

// The name the save dialog suggests for a backup: the business name with every run of
// characters other than ASCII letters and digits turned into "_", then "_", the local
// time as "yyyy-MM-dd_HHmm" and ".fhbackup".
QString backupFileName(const QString& businessName, const QDateTime& localTime);
