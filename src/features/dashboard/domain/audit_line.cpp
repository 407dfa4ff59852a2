/*
 * Turns the raw event, table name and time stamp of a log record into display text and a badge
 * colour, with a fallback for values it does not know.
 */
#include "features/dashboard/domain/audit_line.h"

#include "shared/theme/app_colors.h"

#include <QDateTime>

QString AuditLine::title(const QString& event, const QString& entity) {
    QString verb = event;
    if (!verb.isEmpty())
        verb[0] = verb[0].toUpper();
    QString table = entity;
    table.replace('_', ' ');
    return verb + " " + table;
}

QColor AuditLine::colour(const QString& event) {
    if (event == "create")
        return AppColors::green;
    if (event == "update")
        return AppColors::sky;
    if (event == "delete")
        return AppColors::red;
    if (event == "void")
        return AppColors::orange;
    return AppColors::slate;
}

QString AuditLine::localTime(const QString& utcText) {
    // Qt takes text without a zone as local time, so the shift from UTC depends on a suffix such
    // as "Z".
    const QDateTime time = QDateTime::fromString(utcText, Qt::ISODateWithMs);
    if (!time.isValid())
        return utcText;
    return time.toLocalTime().toString("d MMM yyyy, HH:mm");
}
