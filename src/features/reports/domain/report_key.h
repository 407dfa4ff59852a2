#pragma once

#include <QDate>
#include <QString>

#include <optional>

// What a report is asked for by: the budget compared, the period or as-at date, the kind.
struct ReportKey {
    std::optional<QString> budgetId;
    QDate from;
    QString kind;
    QDate to;

    bool operator==(const ReportKey&) const = default;
};
