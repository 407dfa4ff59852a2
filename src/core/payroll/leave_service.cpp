/*
 * Records leave requests, decides them and rewrites the yearly balance row behind them. A request
 * is stored as pending with its count of weekdays; a decision changes the status and, in the same
 * transaction, adds up the approved days again. The balance is thus derived from the requests and
 * not adjusted by a difference, so deciding twice cannot count days twice. The remaining days are
 * worked out from the leave type and the requests, without reading the balance row.
 */
#include "core/payroll/leave_service.h"

#include "core/utils/json_fields.h"

#include "core/money/decimal_text.h"
#include "core/payroll/real_text.h"
#include "core/utils/fernhollow_exception.h"
#include "core/utils/format_exception.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

// The number must fill the first four characters exactly: "2024-03-01" gives 2024, while
// "202-03-01" stops at the dash and throws. Empty or shorter text throws too.
int yearOf(const std::string& date) {
    int year = 0;
    const auto [end, error] =
        std::from_chars(date.data(), date.data() + std::min<std::size_t>(date.size(), 4), year);
    if (error != std::errc() || end != date.data() + 4)
        throw FormatException("Invalid date: " + date);
    return year;
}

// Padded because the query compares it as text with the first four characters of the start date:
// year 987 must become "0987".
std::string fourDigitYear(int year) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", year);
    return text;
}

} // namespace

Row LeaveService::request(const std::string& employeeId, const std::string& leaveTypeId, const Date& start,
                          const Date& end, const std::optional<std::string>& reason) {
    if (end < start)
        throw FernhollowException("The end date must be on or after the start date.");
    const double days = workingDays(start, end);
    // A request from Saturday to Sunday counts 0 days and is refused here.
    if (days <= 0)
        throw FernhollowException("That period has no working days.");
    return _store.save("leave_requests",
                       {{"employee_id", employeeId},
                        {"leave_type_id", leaveTypeId},
                        {"start_date", dates::iso(start)},
                        {"end_date", dates::iso(end)},
                        {"days", real_text::format(days)},
                        {"status", "pending"},
                        {"reason", reason ? SqlValue(*reason) : SqlValue()}},
                       {.userId = _userId});
}

// Friday to the following Monday gives 2.
double LeaveService::workingDays(const Date& start, const Date& end) {
    using std::chrono::sys_days;
    int count = 0;
    // Calendar days, not 24-hour steps, so a change of clocks never skips or repeats a day.
    for (sys_days day{start}; day <= sys_days{end}; day += std::chrono::days{1}) {
        const std::chrono::weekday weekday{day};
        if (weekday != std::chrono::Saturday && weekday != std::chrono::Sunday)
            ++count;
    }
    return count;
}

void LeaveService::decide(const std::string& requestId, bool approve) {
    _store.db().transaction([&] {
        const auto request = _store.find("leave_requests", requestId);
        if (!request)
            throw FernhollowException("Request not found.");
        // Saved before the balance is worked out, because takenDays reads the stored status: a
        // request approved now must be counted, and one turned from approved to rejected must drop
        // out.
        _store.save("leave_requests", {{"id", requestId}, {"status", approve ? "approved" : "rejected"}},
                    {.userId = _userId});

        const std::string employeeId = JsonFields::textOrEmpty(*request, "employee_id"),
                          typeId = JsonFields::textOrEmpty(*request, "leave_type_id");
        // The start date alone picks the year, so leave from 30 December to 3 January belongs
        // wholly to the earlier year.
        const int year = yearOf(JsonFields::textOrEmpty(*request, "start_date"));
        const auto type = _store.find("leave_types", typeId);
        const Row& entitled = type ? JsonFields::field(*type, "days_per_year") : Row();
        const Rows balances =
            _store.list("leave_balances", {.where = "employee_id = ? AND leave_type_id = ? AND year = ?",
                                           .args = {employeeId, typeId, year},
                                           .limit = 1});
        Row balance = {{"employee_id", employeeId},
                       {"leave_type_id", typeId},
                       {"year", year},
                       {"entitled", entitled.is_null() ? std::string("0") : decimal_text::textOf(entitled)},
                       {"taken", real_text::format(takenDays(employeeId, typeId, year))}};
        // With the id the save updates the existing balance row; without it a second row for the
        // same year would appear.
        if (!balances.empty())
            balance["id"] = JsonFields::field(balances.front(), "id");
        _store.save("leave_balances", balance, {.audit = false});
    });
}

double LeaveService::takenDays(const std::string& employeeId, const std::string& leaveTypeId, int year) {
    double taken = 0;
    for (const Row& request : _store.list(
             "leave_requests", {.where = "employee_id = ? AND leave_type_id = ? AND status = 'approved' "
                                         "AND substr(start_date, 1, 4) = ?",
                               .args = {employeeId, leaveTypeId, fourDigitYear(year)}}))
        taken += real_text::parse(JsonFields::field(request, "days")).value_or(0);
    return taken;
}

// An entitlement of 10 with 12 days taken gives -2; an unknown leave type counts as an entitlement
// of 0.
double LeaveService::remaining(const std::string& employeeId, const std::string& leaveTypeId, int year) {
    const auto type = _store.find("leave_types", leaveTypeId);
    const double entitled =
        type ? real_text::parse(JsonFields::field(*type, "days_per_year")).value_or(0) : 0;
    return entitled - takenDays(employeeId, leaveTypeId, year);
}
