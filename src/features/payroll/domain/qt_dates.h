#pragma once

#include "core/utils/dates.h"

#include <QDate>

// Between the calendar dates of the widgets and those of the services.
namespace qt_dates {

inline Date toDate(const QDate& date) {
    return dates::fromYmd(date.year(), static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

inline QDate toQDate(const Date& date) {
    return QDate(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                 static_cast<int>(static_cast<unsigned>(date.day())));
}

} // namespace qt_dates
