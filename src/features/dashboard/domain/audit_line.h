#pragma once

#include <QColor>
#include <QString>

// How one activity-log record reads in the list.
class AuditLine {
public:
    AuditLine() = delete;

    // "Create journal entries": the event with a capital, then the table in words.
    static QString title(const QString& event, const QString& entity);
    // The badge colour of the event; events without their own colour are slate grey.
    static QColor colour(const QString& event);
    // A stored UTC time stamp as "d MMM yyyy, HH:mm" in local time; other text unchanged.
    static QString localTime(const QString& utcText);
};
