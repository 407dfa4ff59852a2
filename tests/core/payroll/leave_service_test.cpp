/*
 * Checks how leave days are counted and how a leave request moves from pending to approved or
 * rejected. A request stores its working days, a decision sets its status and brings the yearly
 * balance row for that employee and leave type up to date, and the days left are read from the
 * result. The tests work on a temporary database and look at the stored rows as well as at what
 * the service returns, so the text form of the numbers matters too.
 */
#include "core/payroll/leave_service.h"
#include "core/utils/fernhollow_exception.h"

#include "support/failure_message.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

Date d(int y, unsigned m, unsigned day) {
    return dates::fromYmd(y, m, day);
}

// Both end days count: Friday 6 to Monday 9 March gives 2. Friday 1 January 2027 is counted as
// well, so only weekends are left out, not public holidays.
TEST(LeaveWorkingDays, CountsMondayToFridayByCalendarDate) {
    struct Case {
        Date start, end;
        double days;
    };
    for (const Case& c : {Case{d(2026, 3, 7), d(2026, 3, 8), 0},   // Saturday to Sunday
                          Case{d(2026, 3, 6), d(2026, 3, 9), 2},   // Friday to Monday
                          Case{d(2026, 3, 11), d(2026, 3, 11), 1}, // one Wednesday
                          Case{d(2026, 1, 29), d(2026, 2, 3), 4},  // Thursday to Tuesday over a month end
                          Case{d(2026, 12, 30), d(2027, 1, 2), 3}, // Wednesday to Saturday over a year end
                          Case{d(2026, 3, 23), d(2026, 4, 5), 10}, // two weeks over a clock change
                          Case{d(2026, 3, 9), d(2026, 3, 6), 0}})  // end before start
        EXPECT_EQ(LeaveService::workingDays(c.start, c.end), c.days) << dates::iso(c.start);
}

class LeaveServiceTest : public ::testing::Test {
protected:
    std::string leaveType(const char* days) {
        return temp.store().save("leave_types", {{"name", "Annual"}, {"days_per_year", days}})["id"];
    }

    // Reports a failure unless exactly one row matches, which is how a second balance row would be
    // noticed. The empty object keeps the helper from calling front() on an empty list.
    Row balance(const std::string& typeId, int year) {
        const Rows rows = temp.store().list("leave_balances",
                                            {.where = "employee_id = ? AND leave_type_id = ? AND year = ?",
                                             .args = {employee, typeId, year}});
        EXPECT_EQ(rows.size(), 1u);
        return rows.empty() ? Row::object() : rows.front();
    }

    TempDatabase temp;
    // Built from temp's store, so it must stay declared after temp: members are set up in the
    // order they are declared.
    LeaveService leave{temp.store(), std::string("user-2")};
    std::string employee = "emp-1";
};

TEST_F(LeaveServiceTest, RequestStoresTheWorkingDays) {
    const std::string type = leaveType("15");
    const Row request = leave.request(employee, type, d(2026, 3, 6), d(2026, 3, 9), "Family visit");
    EXPECT_EQ(request["employee_id"], employee);
    EXPECT_EQ(request["leave_type_id"], type);
    EXPECT_EQ(request["start_date"], "2026-03-06");
    EXPECT_EQ(request["end_date"], "2026-03-09");
    EXPECT_EQ(request["days"], "2.0");
    EXPECT_EQ(request["status"], "pending");
    EXPECT_EQ(request["reason"], "Family visit");
    const Rows audit =
        temp.store().query("SELECT event, user_id FROM audit_logs WHERE entity_id = ?", {request["id"]});
    ASSERT_EQ(audit.size(), 1u);
    EXPECT_EQ(audit[0]["event"], "create");
    EXPECT_EQ(audit[0]["user_id"], "user-2");

    EXPECT_TRUE(
        leave.request(employee, type, d(2026, 3, 11), d(2026, 3, 11), std::nullopt)["reason"].is_null());
    EXPECT_EQ(messageOf([&] { leave.request(employee, type, d(2026, 3, 9), d(2026, 3, 6), std::nullopt); }),
              "The end date must be on or after the start date.");
    EXPECT_EQ(messageOf([&] { leave.request(employee, type, d(2026, 3, 7), d(2026, 3, 8), std::nullopt); }),
              "That period has no working days.");
    // Only the two good requests were stored; the two refused ones left no row behind.
    EXPECT_EQ(temp.store().list("leave_requests").size(), 2u);
}

// The first request runs from 30 December to 2 January and counts 3 days, all in 2026, the year it
// starts; 2027 stays at 0. With the second request's 2 days, 5 of 15 are taken and 10 are left.
TEST_F(LeaveServiceTest, DecisionsKeepOneBalanceRowUpToDate) {
    const std::string type = leaveType("15");
    const std::string first =
        leave.request(employee, type, d(2026, 12, 30), d(2027, 1, 2), std::nullopt)["id"];
    const std::string second =
        leave.request(employee, type, d(2026, 3, 6), d(2026, 3, 9), std::nullopt)["id"];

    leave.decide(first, true);
    const Row approved = balance(type, 2026);
    EXPECT_EQ(approved["entitled"], "15");
    EXPECT_EQ(approved["taken"], "3.0");
    EXPECT_EQ((*temp.store().find("leave_requests", first))["status"], "approved");

    leave.decide(second, true);
    EXPECT_EQ(balance(type, 2026)["taken"], "5.0");
    EXPECT_DOUBLE_EQ(leave.remaining(employee, type, 2026), 10.0);
    EXPECT_DOUBLE_EQ(leave.takenDays(employee, type, 2027), 0.0);

    // A decision can be reversed: rejecting the approved request takes its 3 days back out, so 5
    // becomes 2 and 15 - 2 leaves 13. The same balance row is updated, not replaced.
    leave.decide(first, false);
    const Row rejected = balance(type, 2026);
    EXPECT_EQ(rejected["id"], approved["id"]);
    EXPECT_EQ(rejected["taken"], "2.0");
    EXPECT_EQ((*temp.store().find("leave_requests", first))["status"], "rejected");
    EXPECT_DOUBLE_EQ(leave.remaining(employee, type, 2026), 13.0);

    const Rows audit = temp.store().query(
        "SELECT user_id FROM audit_logs WHERE entity_id = ? AND event = 'update'", {first});
    ASSERT_EQ(audit.size(), 2u);
    EXPECT_EQ(audit[0]["user_id"], "user-2");
    // Changes to the balance row are not audited; only the request's own two decisions are.
    EXPECT_TRUE(temp.store().query("SELECT * FROM audit_logs WHERE entity = 'leave_balances'").empty());

    EXPECT_EQ(messageOf([&] { leave.decide("missing", true); }), "Request not found.");
}

TEST_F(LeaveServiceTest, DaysLeftWithoutAUsableLeaveType) {
    // A yearly allowance that is no number counts as 0, so five approved days leave 0 - 5 = -5
    // instead of raising an error.
    const std::string type = leaveType("abc");
    leave.decide(leave.request(employee, type, d(2026, 3, 9), d(2026, 3, 13), std::nullopt)["id"], true);
    EXPECT_DOUBLE_EQ(leave.remaining(employee, type, 2026), -5.0);

    temp.store().softDelete("leave_types", type);
    EXPECT_DOUBLE_EQ(leave.remaining(employee, type, 2026), -5.0);
    // Leave can still be requested and approved after its type is deleted. The entitlement is then
    // stored as 0 and the sixth day is added to the same row.
    leave.decide(leave.request(employee, type, d(2026, 3, 16), d(2026, 3, 16), std::nullopt)["id"], true);
    EXPECT_EQ(balance(type, 2026)["entitled"], "0");
    EXPECT_EQ(balance(type, 2026)["taken"], "6.0");
    EXPECT_DOUBLE_EQ(leave.remaining(employee, type, 2026), -6.0);
    // Pending requests and other employees do not count.
    leave.request(employee, type, d(2026, 3, 17), d(2026, 3, 17), std::nullopt);
    leave.decide(leave.request("emp-2", type, d(2026, 3, 17), d(2026, 3, 17), std::nullopt)["id"], true);
    EXPECT_DOUBLE_EQ(leave.takenDays(employee, type, 2026), 6.0);
}

} // namespace
