/*
 * Takes pay runs through the payroll service and a database: employees and pay types are saved, a
 * run is created and calculated, and payslips, their lines and the run totals are read back as
 * text amounts. Adding or removing a line works the payslip and the totals out again without a
 * separate call to calculate, so many tests read results straight after it. An adjustment needs a
 * payslip, which is why each test that adds one calculates the run first. The refusal tests
 * compare the exact message shown to the user.
 */
#include "payroll_fixture.h"

#include "core/utils/fernhollow_exception.h"

#include "support/failure_message.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

using testing::ElementsAre;

using LineSummary = std::tuple<std::string, std::string, std::string>;

class PayrollCalculationTest : public PayrollFixture {
protected:
    // Keeps only type, label and amount, in the order the service returns them, so a comparison
    // checks the order too but ignores ids.
    std::vector<LineSummary> linesOf(const std::string& payslipId) {
        std::vector<LineSummary> lines;
        for (const Row& line : payroll.payslipLines(payslipId))
            lines.emplace_back(line["line_type"], line["label"], line["amount"]);
        return lines;
    }

    int lineRowsWritten() {
        return store().query("SELECT COUNT(*) AS c FROM payslip_lines").front()["c"].get<int>();
    }
};

TEST_F(PayrollCalculationTest, WorkedExampleGivesPayslipLinesAndTotals) {
    const std::string ann = employee("EMP-0002", "25.00", "monthly",
                                     {{"tin", "T-1"}, {"enpf_number", "N-1"}, {"job_title", "Clerk"}});
    const std::string ben = employee("EMP-0001", "25.00", "weekly");
    const std::string runId = marchRun();
    EXPECT_EQ(run(runId)["status"], "draft");

    // The monthly slip pays 25.00 - 1.83 - 0.50 = 22.67. Run totals add both slips: PAYE 1.83 +
    // 4.27 = 6.10, and deductions 6.10 + 0.62 = 6.72. The employer's ENPF is reported but not
    // taken off net pay, so net is 50.00 - 6.72 = 43.28.
    const Row totals = payroll.calculate(runId);

    const Row slip = payslipOf(runId, ann);
    EXPECT_EQ(slip["gross"], "25.00");
    EXPECT_EQ(slip["taxable_income"], "25.00");
    EXPECT_EQ(slip["paye"], "1.83");
    EXPECT_EQ(slip["enpf_employee"], "0.50");
    EXPECT_EQ(slip["enpf_employer"], "0.50");
    EXPECT_EQ(slip["other_deductions"], "0.00");
    EXPECT_EQ(slip["net_pay"], "22.67");
    EXPECT_THAT(linesOf(slip["id"]),
                ElementsAre(LineSummary{"earning", "Basic Salary", "25.00"},
                            LineSummary{"deduction", "PAYE", "1.83"},
                            LineSummary{"deduction", "ENPF (Employee)", "0.50"},
                            LineSummary{"employer_contribution", "ENPF (Employer)", "0.50"}));

    // Weekly: PAYE 4.27, ENPF 0.12 each, net 20.61.
    EXPECT_EQ(totals["status"], "calculated");
    EXPECT_EQ(totals["total_gross"], "50.00");
    EXPECT_EQ(totals["total_paye"], "6.10");
    EXPECT_EQ(totals["total_enpf_employee"], "0.62");
    EXPECT_EQ(totals["total_enpf_employer"], "0.62");
    EXPECT_EQ(totals["total_deductions"], "6.72");
    EXPECT_EQ(totals["total_net"], "43.28");

    // The list is sorted by employee number, not by the order of saving: EMP-0002 was saved first
    // here. Each entry also carries details of the employee.
    const Rows slips = payroll.payslips(runId);
    ASSERT_EQ(slips.size(), 2u);
    EXPECT_EQ(slips[0]["employee_no"], "EMP-0001");
    EXPECT_EQ(slips[1]["employee_no"], "EMP-0002");
    EXPECT_EQ(slips[1]["tin"], "T-1");
    EXPECT_EQ(slips[1]["enpf_number"], "N-1");
    EXPECT_EQ(slips[1]["job_title"], "Clerk");
    EXPECT_EQ(slips[1]["first_name"], "First EMP-0002");
    EXPECT_EQ(slips[1]["net_pay"], "22.67");
}

// The type is a key of the map in the test below, not a database id, because the ids exist only
// once the test has saved the types.
struct Adjustment {
    const char* type;
    const char* amount;
};

struct SlipCase {
    const char* name;
    const char* frequency;
    const char* basic;
    std::vector<Adjustment> adjustments;
    // gross, taxable, PAYE, employee ENPF, employer ENPF, other deductions, net
    std::vector<std::string> expected;
};

void PrintTo(const SlipCase& c, std::ostream* os) {
    *os << c.name;
}

// The base class is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PayslipCases : public PayrollCalculationTest, public ::testing::WithParamInterface<SlipCase> {};

TEST_P(PayslipCases, WorksOutThePayslip) {
    const SlipCase& c = GetParam();
    // Each entry holds whether the type is an earning and its id. The two flags of an earning type
    // are taxable, then pensionable; the one flag of a deduction type says whether it comes off
    // before tax.
    const std::map<std::string, std::pair<bool, std::string>> types = {
        {"pensionable", {true, earningType("Overtime", 1, 1)}},
        {"taxable", {true, earningType("Bonus", 1, 0)}},
        {"non-taxable", {true, earningType("Travel", 0, 0)}},
        {"pre-tax", {false, deductionType("Pension fund", 1)}},
        {"after-tax", {false, deductionType("Loan", 0)}}};
    const std::string person = employee("EMP-0001", c.basic, c.frequency);
    const std::string runId = marchRun();
    payroll.calculate(runId);
    const std::string slipId = payslipOf(runId, person)["id"];
    // Each call changes the stored payslip, so the row must be read again after the loop.
    for (const Adjustment& adjustment : c.adjustments) {
        const auto& [isEarning, typeId] = types.at(adjustment.type);
        payroll.addAdjustment(slipId, Money::parse(adjustment.amount), isEarning, typeId);
    }

    const Row slip = *store().find("payslips", slipId);
    EXPECT_EQ(
        (std::vector<std::string>{slip["gross"], slip["taxable_income"], slip["paye"], slip["enpf_employee"],
                                  slip["enpf_employer"], slip["other_deductions"], slip["net_pay"]}),
        c.expected);
    // Read without another calculate: the run totals must have followed the last adjustment. With
    // one employee they equal the payslip's own amounts.
    const Row totals = run(runId);
    EXPECT_EQ(totals["status"], "calculated");
    EXPECT_EQ(totals["total_net"], c.expected[6]);
    EXPECT_EQ(totals["total_gross"], c.expected[0]);
}

// Frequencies must match exactly: "Weekly" with a capital and an empty text both fall back to
// monthly. A pre-tax deduction lowers taxable income but not the ENPF base: 25.00 less 5.00 is
// 240.00 a year, so tax is 10.00 + 8.00 - 8.00 = 10.00, or 0.83 a month, while ENPF stays 0.50.
// Taxable income stops at 0 but net pay may go below it: 4.00 - 0.20 - 6.00 = -2.20.
INSTANTIATE_TEST_SUITE_P(
    ExampleRates, PayslipCases,
    ::testing::Values(
        SlipCase{
            "Monthly", "monthly", "25.00", {}, {"25.00", "25.00", "1.83", "0.50", "0.50", "0.00", "22.67"}},
        SlipCase{
            "Weekly", "weekly", "25.00", {}, {"25.00", "25.00", "4.27", "0.12", "0.12", "0.00", "20.61"}},
        SlipCase{"Fortnightly",
                 "fortnightly",
                 "10.00",
                 {},
                 {"10.00", "10.00", "0.54", "0.23", "0.23", "0.00", "9.23"}},
        SlipCase{"OtherSpellingIsMonthly",
                 "Weekly",
                 "25.00",
                 {},
                 {"25.00", "25.00", "1.83", "0.50", "0.50", "0.00", "22.67"}},
        SlipCase{"EmptyFrequencyIsMonthly",
                 "",
                 "25.00",
                 {},
                 {"25.00", "25.00", "1.83", "0.50", "0.50", "0.00", "22.67"}},
        SlipCase{"BelowTheCeiling",
                 "monthly",
                 "8.00",
                 {},
                 {"8.00", "8.00", "0.00", "0.40", "0.40", "0.00", "7.60"}},
        SlipCase{"RebateLargerThanTax",
                 "monthly",
                 "9.00",
                 {},
                 {"9.00", "9.00", "0.00", "0.45", "0.45", "0.00", "8.55"}},
        SlipCase{"PreTaxDeduction",
                 "monthly",
                 "25.00",
                 {{"pre-tax", "5.00"}},
                 {"25.00", "20.00", "0.83", "0.50", "0.50", "5.00", "18.67"}},
        SlipCase{"AfterTaxDeduction",
                 "monthly",
                 "25.00",
                 {{"after-tax", "5.00"}},
                 {"25.00", "25.00", "1.83", "0.50", "0.50", "5.00", "17.67"}},
        SlipCase{"PreTaxLargerThanPayMakesNetNegative",
                 "monthly",
                 "4.00",
                 {{"pre-tax", "6.00"}},
                 {"4.00", "0.00", "0.00", "0.20", "0.20", "6.00", "-2.20"}},
        SlipCase{"NonTaxableEarning",
                 "monthly",
                 "25.00",
                 {{"non-taxable", "10.00"}},
                 {"35.00", "25.00", "1.83", "0.50", "0.50", "0.00", "32.67"}},
        SlipCase{"PensionableEarning",
                 "monthly",
                 "4.00",
                 {{"pensionable", "2.00"}},
                 {"6.00", "6.00", "0.00", "0.30", "0.30", "0.00", "5.70"}},
        SlipCase{"NonPensionableEarning",
                 "monthly",
                 "4.00",
                 {{"taxable", "2.00"}},
                 {"6.00", "6.00", "0.00", "0.20", "0.20", "0.00", "5.80"}},
        SlipCase{"SeveralAdjustments",
                 "monthly",
                 "25.00",
                 {{"taxable", "5.00"}, {"pre-tax", "2.00"}, {"after-tax", "1.00"}},
                 // Taxable 28.00: 336.00 a year, tax 10.00 + 27.20, less 8.00, over 12 = 2.43.
                 {"30.00", "28.00", "2.43", "0.50", "0.50", "3.00", "24.07"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Overtime is pensionable but not taxable here, and medical aid comes off before tax. So taxable
// income is 4.00 - 1.00 = 3.00, and ENPF is 5 % of 4.00 + 2.00 = 0.30. Deleting both types must
// not change how lines already on a payslip are treated when the run is calculated again.
TEST_F(PayrollCalculationTest, LinesOfARemovedTypeKeepItsFlags) {
    const std::string overtime = earningType("Overtime", 0, 1);
    const std::string medical = deductionType("Medical aid", 1);
    const std::string person = employee("EMP-0001", "4.00");
    const std::string runId = marchRun();
    payroll.calculate(runId);
    const std::string slipId = payslipOf(runId, person)["id"];
    payroll.addAdjustment(slipId, Money::parse("2.00"), true, overtime);
    payroll.addAdjustment(slipId, Money::parse("1.00"), false, medical);
    const Row before = *store().find("payslips", slipId);
    EXPECT_EQ(before["taxable_income"], "3.00");
    EXPECT_EQ(before["enpf_employee"], "0.30");

    store().softDelete("earning_types", overtime);
    store().softDelete("deduction_types", medical);
    payroll.calculate(runId);
    const Row after = *store().find("payslips", slipId);
    for (const char* column : {"gross", "taxable_income", "paye", "enpf_employee", "net_pay"})
        EXPECT_EQ(after[column], before[column]) << column;
}

// Calculating again must reuse the payslip and leave unchanged lines alone. The update times are
// compared as well as the ids, so a line rewritten with the same values would be noticed too.
TEST_F(PayrollCalculationTest, RecalculationKeepsPayslipsAndTouchesOnlyChangedLines) {
    const std::string person = employee("EMP-0001", "25.00");
    const std::string runId = marchRun();
    payroll.calculate(runId);
    const std::string slipId = payslipOf(runId, person)["id"];
    payroll.addAdjustment(slipId, Money::parse("3.00"), true, earningType("Bonus", 1, 0));
    const Rows before = store().query("SELECT id, updated_at FROM payslip_lines ORDER BY id");

    payroll.calculate(runId);
    EXPECT_EQ(payslipOf(runId, person)["id"], slipId);
    EXPECT_EQ(store().query("SELECT id, updated_at FROM payslip_lines ORDER BY id"), before);

    // Below the first band no PAYE line is kept; it returns when PAYE does.
    store().save("employees", {{"id", person}, {"basic_salary", "5.00"}});
    // Salary 5.00 plus bonus 3.00 is 96.00 a year, below the first taxed band, so PAYE is zero and
    // its line goes. ENPF is 5 % of 5.00 only, as this bonus is not pensionable.
    payroll.calculate(runId);
    EXPECT_THAT(linesOf(slipId), ElementsAre(LineSummary{"earning", "Basic Salary", "5.00"},
                                             LineSummary{"deduction", "ENPF (Employee)", "0.25"},
                                             LineSummary{"employer_contribution", "ENPF (Employer)", "0.25"},
                                             LineSummary{"earning", "Bonus", "3.00"}));
    store().save("employees", {{"id", person}, {"basic_salary", "25.00"}});
    payroll.calculate(runId);
    // Taxable pay is 28.00 again and PAYE 2.43. The line that comes back stands last, after the
    // bonus, not in its former place.
    EXPECT_EQ(linesOf(slipId).back(), (LineSummary{"deduction", "PAYE", "2.43"}));
}

// Being employed on a single day of the period is enough: one employee starts on the last day of
// March and another leaves on the first. Pay is not shared out by days, as the one hired on 31
// March gets the full 25.00.
TEST_F(PayrollCalculationTest, OnlyEligibleEmployeesArePaid) {
    const std::string stays = employee("EMP-0001", "25.00", "monthly", {{"hire_date", "2026-03-31"}});
    const std::string leaves = employee("EMP-0002", "25.00", "monthly", {{"termination_date", "2026-03-01"}});
    const std::string later = employee("EMP-0003", "25.00");
    const std::string inactive = employee("EMP-0004", "25.00", "monthly", {{"is_active", 0}});
    const std::string deleted = employee("EMP-0005", "25.00");
    const std::string runId = marchRun();
    payroll.calculate(runId);
    EXPECT_EQ(payroll.payslips(runId).size(), 4u);
    const std::string laterSlip = payslipOf(runId, later)["id"];

    // Each change makes one employee ineligible by a different route: hired the day after the
    // period, gone the day before it, or deleted. Their existing payslips must drop out of the
    // list and the totals on the next calculation.
    store().save("employees", {{"id", later}, {"hire_date", "2026-04-01"}});
    store().save("employees", {{"id", leaves}, {"termination_date", "2026-02-28"}});
    store().softDelete("employees", deleted);
    const Row totals = payroll.calculate(runId);

    const Rows slips = payroll.payslips(runId);
    ASSERT_EQ(slips.size(), 1u);
    EXPECT_EQ(slips[0]["employee_id"], stays);
    EXPECT_EQ(totals["total_gross"], "25.00");
    EXPECT_EQ(totals["total_net"], "22.67");
    // The service no longer returns lines for the removed payslip, yet the direct query still
    // counts its four rows, so nothing is erased from the table.
    EXPECT_TRUE(payroll.payslipLines(laterSlip).empty());
    EXPECT_EQ(store()
                  .query("SELECT COUNT(*) AS c FROM payslip_lines WHERE payslip_id = ?", {laterSlip})
                  .front()["c"],
              4);
    EXPECT_TRUE(store().list("payslips", {.where = "employee_id = ?", .args = {inactive}}).empty());
}

// A second Basic Salary line and a second payslip for the same person and run are saved straight
// into the database. Without the clean-up the salary would count twice; after it the gross is
// 25.00, with one payslip and four lines.
TEST_F(PayrollCalculationTest, DuplicatesLeftBySyncAreRemoved) {
    const std::string person = employee("EMP-0001", "25.00");
    const std::string runId = marchRun();
    payroll.calculate(runId);
    const std::string slipId = payslipOf(runId, person)["id"];
    store().save(
        "payslip_lines",
        {{"payslip_id", slipId}, {"line_type", "earning"}, {"label", "Basic Salary"}, {"amount", "25.00"}},
        {.audit = false});
    store().save("payslips", {{"pay_run_id", runId}, {"employee_id", person}, {"gross", "25.00"}},
                 {.audit = false});

    const Row totals = payroll.calculate(runId);
    EXPECT_EQ(totals["total_gross"], "25.00");
    EXPECT_EQ(payroll.payslips(runId).size(), 1u);
    EXPECT_EQ(linesOf(payroll.payslips(runId).front()["id"]).size(), 4u);
}

TEST_F(PayrollCalculationTest, CalculateRefusals) {
    EXPECT_EQ(messageOf([&] { payroll.calculate("missing"); }), "Pay run not found.");

    const std::string runId = marchRun();
    // The status is saved directly, which skips the service's own rules and puts the run in the
    // state to be refused.
    store().save("pay_runs", {{"id", runId}, {"status", "approved"}});
    EXPECT_EQ(messageOf([&] { payroll.calculate(runId); }),
              "Only draft or calculated pay runs can be recalculated.");

    // The pay date lies before the fixture's first tax bands, so calculation must stop instead of
    // paying people without PAYE, and the run stays a draft.
    const std::string early = payroll.createRun(dates::fromYmd(2019, 1, 1), dates::fromYmd(2019, 1, 31),
                                                dates::fromYmd(2019, 1, 31))["id"];
    employee("EMP-0001", "25.00");
    EXPECT_EQ(messageOf([&] { payroll.calculate(early); }),
              "No PAYE bands are set for this pay date. Add them under Payroll > Statutory rates.");
    EXPECT_EQ(run(early)["status"], "draft");

    // Back to a status that may be calculated, otherwise the locked-run refusal would hide the one
    // for the unreadable band limit.
    store().save("pay_runs", {{"id", runId}, {"status", "calculated"}});
    rate("paye_bracket", "200", "1,000", "20");
    EXPECT_EQ(messageOf([&] { payroll.calculate(runId); }),
              "Check the PAYE tax bands under Payroll > Statutory rates.");
    // No refusal above may leave a payslip behind, although an employee was there to be paid.
    EXPECT_TRUE(store().list("payslips").empty());
}

TEST_F(PayrollCalculationTest, AdjustmentRefusalsAndLocking) {
    const std::string person = employee("EMP-0001", "25.00");
    const std::string bonus = earningType("Bonus", 1, 0);
    const std::string runId = marchRun();
    payroll.calculate(runId);
    const std::string slipId = payslipOf(runId, person)["id"];

    EXPECT_EQ(messageOf([&] { payroll.addAdjustment(slipId, Money(), true, bonus); }),
              "Enter an amount greater than zero.");
    // Money built from an integer holds cents, so this is -1.00. Zero and negative amounts get the
    // same refusal.
    EXPECT_EQ(messageOf([&] { payroll.addAdjustment(slipId, Money(-100), true, bonus); }),
              "Enter an amount greater than zero.");
    EXPECT_EQ(messageOf([&] { payroll.addAdjustment("missing", Money(100), true, bonus); }),
              "Payslip not found.");
    // The flag decides where the type is looked up: an earning type's id is not found among the
    // deduction types.
    EXPECT_EQ(messageOf([&] { payroll.addAdjustment(slipId, Money(100), false, bonus); }), "Type not found.");

    payroll.addAdjustment(slipId, Money(100), true, bonus);
    // A newly added line comes last, so back() is the bonus just added. Its id is needed to try
    // removing it once the run is locked.
    const std::string lineId = payroll.payslipLines(slipId).back()["id"];
    EXPECT_EQ(run(runId)["total_gross"], "26.00");

    for (const char* status : {"approved", "paid", "void"}) {
        store().save("pay_runs", {{"id", runId}, {"status", status}});
        EXPECT_EQ(messageOf([&] { payroll.addAdjustment(slipId, Money(100), true, bonus); }),
                  "This pay run is locked. Only draft or calculated runs can be changed.");
        EXPECT_EQ(messageOf([&] { payroll.removeAdjustment(lineId); }), "This pay run is locked.");
    }
    // Four system lines and one bonus: no attempt on the locked run added or removed anything.
    EXPECT_EQ(linesOf(slipId).size(), 5u);
}

// Removing the loan gives its 5.00 back to net pay, from 17.67 to 22.67, and clears the payslip's
// other deductions.
TEST_F(PayrollCalculationTest, RemovingLines) {
    const std::string person = employee("EMP-0001", "25.00");
    const std::string runId = marchRun();
    payroll.calculate(runId);
    const std::string slipId = payslipOf(runId, person)["id"];
    payroll.addAdjustment(slipId, Money::parse("5.00"), false, deductionType("Loan", 0));
    EXPECT_EQ(run(runId)["total_net"], "17.67");

    const std::string loan = payroll.payslipLines(slipId).back()["id"];
    payroll.removeAdjustment(loan);
    EXPECT_EQ(run(runId)["total_net"], "22.67");
    EXPECT_EQ((*store().find("payslips", slipId))["other_deductions"], "0.00");
    // Removing a line that is already gone, or one that never existed, is not an error and does
    // nothing.
    payroll.removeAdjustment(loan);
    payroll.removeAdjustment("missing");

    // A system line removed by hand comes straight back.
    const std::string basic = payroll.payslipLines(slipId).front()["id"];
    payroll.removeAdjustment(basic);
    const Rows lines = payroll.payslipLines(slipId);
    EXPECT_EQ(lines.size(), 4u);
    // The salary line is a new row with its own id, placed last; the removed one is not brought
    // back. An id kept from before the removal no longer points to a current line.
    EXPECT_NE(lines.back()["id"], basic);
    EXPECT_EQ(lines.back()["label"], "Basic Salary");
}

// Start and end may be the same day; only an end before the start is refused. The pay date may lie
// outside the period, as the run for 28 February paid on 2 March shows.
TEST_F(PayrollCalculationTest, CreateRunRefusesOverlaps) {
    EXPECT_EQ(messageOf([&] {
                  payroll.createRun(dates::fromYmd(2026, 3, 31), dates::fromYmd(2026, 3, 30),
                                    dates::fromYmd(2026, 3, 31));
              }),
              "The period end must be after the start.");
    const Row oneDay = payroll.createRun(dates::fromYmd(2026, 2, 28), dates::fromYmd(2026, 2, 28),
                                         dates::fromYmd(2026, 3, 2));
    EXPECT_EQ(oneDay["pay_date"], "2026-03-02");
    EXPECT_EQ(oneDay["status"], "draft");

    // Periods include both end days, so a run that starts on 31 March clashes with one that ends
    // that day. The message names the existing run's dates, not the new ones.
    const std::string march = marchRun();
    EXPECT_EQ(messageOf([&] {
                  payroll.createRun(dates::fromYmd(2026, 3, 31), dates::fromYmd(2026, 4, 30),
                                    dates::fromYmd(2026, 4, 25));
              }),
              "There is already a pay run for these dates (2026-03-01 to 2026-03-31).");
    // A void run no longer holds its dates, so the same request now goes through.
    store().save("pay_runs", {{"id", march}, {"status", "void"}});
    EXPECT_EQ(payroll.createRun(dates::fromYmd(2026, 3, 31), dates::fromYmd(2026, 4, 30),
                                dates::fromYmd(2026, 4, 25))["period_start"],
              "2026-03-31");

    // Sorted by id so that the first entry is the creation; voiding the run above was a later
    // save.
    const Rows audit = store().query(
        "SELECT user_id, event FROM audit_logs WHERE entity = 'pay_runs' AND entity_id = ? ORDER BY id",
        {march});
    EXPECT_EQ(audit.front()["event"], "create");
    EXPECT_EQ(audit.front()["user_id"], "user-1");
}

// Numbers of deleted employees stay taken: EMP-0003 is deleted, yet the next is EMP-0004.
TEST_F(PayrollCalculationTest, NextEmployeeNumberSkipsTakenNumbers) {
    EXPECT_EQ(payroll.nextEmployeeNo(), "EMP-0001");
    employee("EMP-0001", "1");
    employee("EMP-0002", "1");
    const std::string deleted = employee("EMP-0003", "1");
    store().softDelete("employees", deleted);
    EXPECT_EQ(payroll.nextEmployeeNo(), "EMP-0004");
    // The deleted employee now holds EMP-0004, which must be skipped. EMP-0003 has become free but
    // is not given out, so gaps are not filled.
    store().save("employees", {{"id", deleted}, {"employee_no", "EMP-0004"}});
    EXPECT_EQ(payroll.nextEmployeeNo(), "EMP-0005");
}

} // namespace
