/*
 * Checks a new timesheet row against the length of a day in two steps, first by itself and then on
 * top of the recorded rows.
 */
#include "features/payroll/domain/timesheet_day.h"

#include "core/payroll/real_text.h"
#include "core/utils/json_fields.h"
#include "features/payroll/domain/payroll_text.h"
#include "shared/widgets/display_text.h"

namespace timesheet_day {

namespace {

constexpr double dayHours = 24;
// Hours are decimal fractions, so a day that adds up to exactly 24 may read a hair above it.
constexpr double slack = 1e-9;

// A column that holds no readable number counts as 0, so the other one still adds up.
double hoursOf(const Row& row) {
    return real_text::parse(JsonFields::field(row, "hours")).value_or(0) +
           real_text::parse(JsonFields::field(row, "overtime_hours")).value_or(0);
}

} // namespace

std::optional<QString> problem(double worked, double overtime, const Rows& sameDay, const QDate& day) {
    const QString date = fmtDate(isoDate(day));
    if (worked + overtime > dayHours + slack)
        return "Hours and overtime together cannot be more than 24 on " + date + ".";
    double recorded = 0;
    for (const Row& row : sameDay)
        recorded += hoursOf(row);
    // With 18 hours recorded, 4 worked and 2 overtime make 24 and pass; 3 overtime make 25, and
    // the message names the 18.
    if (recorded + worked + overtime > dayHours + slack)
        return "This would put more than 24 hours on " + date + ": " +
               payroll_text::withoutTrailingZeros(QString::fromStdString(real_text::format(recorded))) +
               " are already recorded for this employee.";
    return std::nullopt;
}

} // namespace timesheet_day
