#pragma once

#include "core/database/row.h"

#include <QDate>
#include <QString>

#include <optional>

// A day holds at most 24 hours: one row of hours and overtime, and all of one
// employee's rows for that day together.
namespace timesheet_day {

// Why a new row of `worked` hours and `overtime` on `day` cannot be kept, naming the
// day, or nothing; `sameDay` are the employee's rows already recorded for it.
std::optional<QString> problem(double worked, double overtime, const Rows& sameDay, const QDate& day);

} // namespace timesheet_day
