/*
 * Takes pay runs through approval, salary payment, remittance and cancellation, and checks the
 * journal lines, remittances and statuses stored at each step. A run goes from calculated to
 * approved to paid, or to void, and approving or paying in the wrong state is refused with a
 * message. Many tests start from calculatedRun, whose totals recur in the expected journal lines.
 * Results are mostly read back from the shared store, so the tests check what was saved and not
 * just what a call returned.
 */
#include "payroll_fixture.h"

#include "core/accounting/ledger_repository.h"
#include "core/accounting/unbalanced_entry_exception.h"
#include "core/utils/fernhollow_exception.h"

#include "support/failure_message.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <tuple>

namespace {

using testing::ElementsAre;

std::string golden(const std::string& name) {
    // Binary mode keeps the \r\n line ends of the schedules intact. A file that cannot be opened
    // yields an empty string, so the comparison is what fails.
    std::ifstream file(std::string(QUILLMERE_TEST_DATA) + "/payroll/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

using EntryLine = std::tuple<std::string, std::string, std::string>;

class PayrollPostingTest : public PayrollFixture {
protected:
    // Two employees, one with a 2.00 loan repayment: gross 50.00, PAYE 6.10, ENPF 0.62 and
    // 0.62, other deductions 2.00, net 41.28.
    std::string calculatedRun() {
        // 25.00 a month is 300 a year, taxed 10 + 20 - 8 = 22, or 1.83 a month. Pensionable pay
        // stops at 10, so ENPF is 0.50 for each side.
        const std::string ann = employee("EMP-0001", "25.00");
        // 25.00 a week is 1300 a year, taxed 10 + 220 - 8 = 222, or 4.27 a week. The monthly
        // pension cap becomes 10 x 12 / 52 = 2.31, and 5 % of it rounds to 0.12.
        employee("EMP-0002", "25.00", "weekly");
        const std::string runId = marchRun();
        payroll.calculate(runId);
        // Comes after calculate, which creates the payslip it attaches to. The loan is not
        // pre-tax, so PAYE stays as it was and only the net falls.
        payroll.addAdjustment(payslipOf(runId, ann)["id"], Money::parse("2.00"), false,
                              deductionType("Loan", 0));
        return runId;
    }

    // Account codes replace generated ids so that lines can be compared with literals. The line_no
    // order makes the sequence of lines part of each check.
    std::vector<EntryLine> entryLines(const std::string& entryId) {
        std::vector<EntryLine> lines;
        for (const Row& line : store().query("SELECT a.code, l.debit, l.credit FROM journal_lines l "
                                             "JOIN accounts a ON a.id = l.account_id WHERE l.entry_id = ? "
                                             "ORDER BY l.line_no",
                                             {entryId}))
            lines.emplace_back(line["code"], line["debit"], line["credit"]);
        return lines;
    }

    // Insertion order, so back() is the entry posted last.
    Rows entries() { return store().query("SELECT * FROM journal_entries ORDER BY rowid"); }

    Rows remittances() { return store().list("statutory_remittances", {.orderBy = "rowid"}); }

    // Needs at least one row of the kind, and picks a definite one only while there is a single
    // match.
    Row remittance(const char* kind) {
        return store().list("statutory_remittances", {.where = "kind = ?", .args = {kind}}).front();
    }
};

TEST_F(PayrollPostingTest, ApprovalPostsThePayrollEntryAndRemittances) {
    const std::string runId = calculatedRun();
    const Row approved = payroll.approve(runId);

    EXPECT_EQ(approved["status"], "approved");
    const Row entry = *store().find("journal_entries", approved["journal_entry_id"]);
    EXPECT_EQ(entry["entry_date"], "2026-03-25");
    EXPECT_EQ(entry["memo"], "Payroll 2026-03-01 to 2026-03-31");
    EXPECT_EQ(entry["source_type"], "payroll");
    EXPECT_EQ(entry["source_id"], runId);
    // Debits of 50.00 + 0.62 equal credits of 6.10 + 1.24 + 2.00 + 41.28. The 1.24 joins the
    // employee and employer shares; only the employer's 0.62 is an expense on top of gross pay.
    EXPECT_THAT(entryLines(entry["id"]),
                ElementsAre(EntryLine{"6000", "50.00", "0.00"}, EntryLine{"6010", "0.62", "0.00"},
                            EntryLine{"2110", "0.00", "6.10"}, EntryLine{"2120", "0.00", "1.24"},
                            EntryLine{"2210", "0.00", "2.00"}, EntryLine{"2200", "0.00", "41.28"}));

    // The fixture does not create 2210. Approval adds it when a run has other deductions to post.
    const Row deductions = *accounts.byCode("2210");
    EXPECT_EQ(deductions["name"], "Payroll Deductions Payable");
    EXPECT_EQ(deductions["type"], "liability");
    EXPECT_EQ(deductions["subtype"], "payroll");
    EXPECT_EQ(deductions["is_system"], 0);
    EXPECT_EQ(deductions["is_active"], 1);

    const Rows due = remittances();
    ASSERT_EQ(due.size(), 2u);
    for (const auto& [row, kind, amount] :
         {std::tuple{due[0], "paye", "6.10"}, std::tuple{due[1], "enpf", "1.24"}}) {
        EXPECT_EQ(row["kind"], kind);
        EXPECT_EQ(row["amount_due"], amount);
        EXPECT_EQ(row["amount_paid"], "0.00");
        EXPECT_EQ(row["due_date"], "2026-04-30");
        EXPECT_EQ(row["status"], "pending");
        EXPECT_EQ(row["period_start"], "2026-03-01");
        EXPECT_EQ(row["period_end"], "2026-03-31");
    }

    // Newest first, so index 1 holds the older event: approve is logged before the update.
    const Rows audit = store().query("SELECT event, user_id FROM audit_logs WHERE entity_id = ? AND event IN "
                                     "('approve', 'update') ORDER BY id DESC "
                                     "LIMIT 2",
                                     {runId});
    EXPECT_EQ(audit[1]["event"], "approve");
    EXPECT_EQ(audit[0]["event"], "update");
    EXPECT_EQ(audit[1]["user_id"], "user-1");

    EXPECT_EQ(messageOf([&] { payroll.approve(runId); }), "Calculate the pay run before approving it.");
    EXPECT_EQ(entries().size(), 1u);
    EXPECT_EQ(remittances().size(), 2u);
}

TEST_F(PayrollPostingTest, NoPayeAndNoEnpfGivesTwoLinesAndNoRemittance) {
    // Without ENPF rates, and with 8 x 12 = 96 a year inside the 0 % band, the statutory amounts
    // are zero. A zero amount gets neither a journal line nor a remittance.
    for (const Row& rate : store().list("statutory_rates", {.where = "kind LIKE 'enpf%'"}))
        store().softDelete("statutory_rates", rate["id"]);
    employee("EMP-0001", "8.00");
    const std::string runId = marchRun();
    payroll.calculate(runId);

    const Row approved = payroll.approve(runId);
    EXPECT_THAT(entryLines(approved["journal_entry_id"]),
                ElementsAre(EntryLine{"6000", "8.00", "0.00"}, EntryLine{"2200", "0.00", "8.00"}));
    EXPECT_TRUE(remittances().empty());
}

TEST_F(PayrollPostingTest, EmployerOnlyEnpfIsRemittedAlone) {
    // This row and the fixture's 5 % row start on the same date, so the expected 0.50 holds only
    // if the later row wins. It is the employer's 5 % of the capped 10.
    rate("enpf_employee", nullptr, nullptr, "0");
    employee("EMP-0001", "25.00");
    const std::string runId = marchRun();
    payroll.calculate(runId);
    payroll.approve(runId);
    EXPECT_EQ(remittance("enpf")["amount_due"], "0.50");
}

TEST_F(PayrollPostingTest, RemittancesFallDueAtTheEndOfTheNextMonth) {
    // Only the month of the period end counts: 15 and 31 March both give 30 April. The other cases
    // cross a year end or land in a shorter month, including February in a leap year.
    const std::vector<std::pair<Date, Date>> cases = {
        {dates::fromYmd(2026, 3, 31), dates::fromYmd(2026, 4, 30)},
        {dates::fromYmd(2026, 3, 15), dates::fromYmd(2026, 4, 30)},
        {dates::fromYmd(2026, 12, 31), dates::fromYmd(2027, 1, 31)},
        {dates::fromYmd(2026, 1, 31), dates::fromYmd(2026, 2, 28)},
        {dates::fromYmd(2028, 1, 31), dates::fromYmd(2028, 2, 29)},
        {dates::fromYmd(2026, 10, 31), dates::fromYmd(2026, 11, 30)}};
    for (const auto& [periodEnd, due] : cases)
        EXPECT_EQ(PayrollService::lastDayOfNextMonth(periodEnd), due) << dates::iso(periodEnd);

    employee("EMP-0001", "25.00");
    const std::string runId = payroll.createRun(dates::fromYmd(2026, 12, 1), dates::fromYmd(2026, 12, 31),
                                                dates::fromYmd(2026, 12, 24))["id"];
    payroll.calculate(runId);
    payroll.approve(runId);
    EXPECT_EQ(remittance("paye")["due_date"], "2027-01-31");
}

TEST_F(PayrollPostingTest, ApprovalRefusals) {
    EXPECT_EQ(messageOf([&] { payroll.approve("missing"); }), "Pay run not found.");
    const std::string empty = marchRun();
    EXPECT_EQ(messageOf([&] { payroll.approve(empty); }), "Calculate the pay run before approving it.");
    // With no employees the run still becomes calculated, so the next refusal comes from the
    // payslip check and not from the status check.
    payroll.calculate(empty);
    EXPECT_EQ(messageOf([&] { payroll.approve(empty); }), "There are no payslips in this pay run.");
    payroll.voidRun(empty);

    const std::string runId = calculatedRun();
    // The pay date, 25 March 2026, falls inside this closed year. The refusal must leave the run
    // calculated and no 2210 account behind.
    store().save(
        "fiscal_years",
        {{"name", "FY2026"}, {"start_date", "2025-04-01"}, {"end_date", "2026-03-31"}, {"status", "closed"}});
    EXPECT_EQ(messageOf([&] { payroll.approve(runId); }),
              "The fiscal year \"FY2026\" is closed, and this pay run's pay date falls in it. Cancel the pay run "
              "and create a new one with a pay date after that year.");
    EXPECT_EQ(run(runId)["status"], "calculated");
    EXPECT_TRUE(entries().empty());
    EXPECT_FALSE(accounts.byCode("2210"));
}

TEST_F(PayrollPostingTest, NegativeNetPayIsRefusedAndNothingIsWritten) {
    const std::string person = employee("EMP-0001", "4.00");
    const std::string runId = marchRun();
    payroll.calculate(runId);
    // Pay of 4.00 is untaxed at 48 a year and loses 0.20 to ENPF, so the net is 4.00 - 0.20 -
    // 10.00 = -6.20.
    payroll.addAdjustment(payslipOf(runId, person)["id"], Money::parse("10.00"), false,
                          deductionType("Loan", 0));
    EXPECT_EQ(run(runId)["total_net"], "-6.20");

    // 6000, 6010, 2120, 2210, then 2200 with the negative net.
    EXPECT_THROW(payroll.approve(runId), UnbalancedEntryException);
    // Zero PAYE has no line, which makes net pay the fifth. The checks below show that the failed
    // approvals kept nothing, not even the 2210 account that the fourth line needs.
    EXPECT_EQ(messageOf([&] { payroll.approve(runId); }), "Line 5: amounts cannot be negative.");
    EXPECT_EQ(run(runId)["status"], "calculated");
    EXPECT_TRUE(entries().empty());
    EXPECT_TRUE(remittances().empty());
    EXPECT_FALSE(accounts.byCode("2210"));
}

TEST_F(PayrollPostingTest, SalaryPaymentAndRemittancesClearTheLiabilities) {
    const std::string runId = calculatedRun();
    EXPECT_EQ(messageOf([&] { payroll.markPaid(runId, dates::fromYmd(2026, 3, 28), bank); }),
              "Approve the pay run first.");
    payroll.approve(runId);

    const Row paid = payroll.markPaid(runId, dates::fromYmd(2026, 3, 28), bank);
    EXPECT_EQ(paid["status"], "paid");
    const Row payment = entries().back();
    EXPECT_EQ(payment["memo"], "Salaries paid 2026-03-01 to 2026-03-31");
    EXPECT_EQ(payment["entry_date"], "2026-03-28");
    EXPECT_EQ(payment["source_type"], "payroll");
    EXPECT_EQ(payment["source_id"], runId);
    EXPECT_THAT(entryLines(payment["id"]),
                ElementsAre(EntryLine{"2200", "41.28", "0.00"}, EntryLine{"1010", "0.00", "41.28"}));
    // A paid run no longer has the approved status, so paying twice gets the same message as
    // paying too early.
    EXPECT_EQ(messageOf([&] { payroll.markPaid(runId, dates::fromYmd(2026, 3, 28), bank); }),
              "Approve the pay run first.");
    EXPECT_EQ(messageOf([&] { payroll.markPaid("missing", dates::fromYmd(2026, 3, 28), bank); }),
              "Pay run not found.");

    const std::string payeId = remittance("paye")["id"];
    const Row paye = payroll.remit(payeId, dates::fromYmd(2026, 4, 20), bank, "ERS-1");
    EXPECT_EQ(paye["status"], "paid");
    EXPECT_EQ(paye["amount_paid"], "6.10");
    EXPECT_EQ(paye["paid_date"], "2026-04-20");
    EXPECT_EQ(paye["reference"], "ERS-1");
    EXPECT_EQ(entries().back()["memo"], "PAYE paid 2026-03-01 to 2026-03-31");
    EXPECT_EQ(entries().back()["source_id"], payeId);
    EXPECT_THAT(entryLines(entries().back()["id"]),
                ElementsAre(EntryLine{"2110", "6.10", "0.00"}, EntryLine{"1010", "0.00", "6.10"}));

    const Row enpf = payroll.remit(remittance("enpf")["id"], dates::fromYmd(2026, 4, 21), bank, std::nullopt);
    EXPECT_TRUE(enpf["reference"].is_null());
    EXPECT_EQ(entries().back()["memo"], "ENPF paid 2026-03-01 to 2026-03-31");
    // The kind of remittance selects the liability to debit: 2110 for PAYE, 2120 for ENPF.
    EXPECT_EQ(std::get<0>(entryLines(entries().back()["id"]).front()), "2120");

    EXPECT_EQ(messageOf([&] { payroll.remit(payeId, dates::fromYmd(2026, 4, 22), bank, std::nullopt); }),
              "Already paid.");
    EXPECT_EQ(messageOf([&] { payroll.remit("missing", dates::fromYmd(2026, 4, 22), bank, std::nullopt); }),
              "Remittance not found.");

    LedgerRepository ledger(store());
    for (const char* code : {"2110", "2120", "2200"})
        EXPECT_TRUE(ledger.accountBalance(accounts.idByCode(code), dates::fromYmd(2026, 12, 31)).isZero())
            << code;
    // Nothing has paid the loan deduction over, so its 2.00 credit remains. Debits count as
    // positive in a balance, hence the minus sign.
    EXPECT_EQ(ledger.accountBalance(accounts.idByCode("2210"), dates::fromYmd(2026, 12, 31)),
              Money::parse("-2.00"));
    EXPECT_EQ(messageOf([&] { payroll.voidRun(runId); }),
              "Salaries have been paid for this run, so it cannot be cancelled.");
    EXPECT_EQ(run(runId)["status"], "paid");
}

TEST_F(PayrollPostingTest, CancellingAnApprovedRunReversesItAndKeepsPaidRemittances) {
    const std::string runId = calculatedRun();
    const std::string entryId = payroll.approve(runId)["journal_entry_id"];
    const std::string payeId = remittance("paye")["id"];
    // Leaves one paid and one pending remittance, so the cancellation must tell them apart: the
    // record of money already paid stays and the pending request goes.
    payroll.remit(payeId, dates::fromYmd(2026, 4, 20), bank, std::nullopt);

    payroll.voidRun(runId);

    EXPECT_EQ(run(runId)["status"], "void");
    EXPECT_EQ((*store().find("journal_entries", entryId))["status"], "reversed");
    const Row reversal = entries().back();
    EXPECT_EQ(reversal["reverses_id"], entryId);
    EXPECT_EQ(reversal["memo"], "Pay run cancelled");
    // Same line order with debit and credit swapped. 2110 is now debited twice, by the payment and
    // by this reversal, which leaves 6.10 paid in advance.
    EXPECT_THAT(entryLines(reversal["id"]),
                ElementsAre(EntryLine{"6000", "0.00", "50.00"}, EntryLine{"6010", "0.00", "0.62"},
                            EntryLine{"2110", "6.10", "0.00"}, EntryLine{"2120", "1.24", "0.00"},
                            EntryLine{"2210", "2.00", "0.00"}, EntryLine{"2200", "41.28", "0.00"}));
    const Rows left = remittances();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["id"], payeId);
    EXPECT_EQ(left[0]["status"], "paid");
    EXPECT_TRUE(payroll.payslips(runId).empty());
    EXPECT_TRUE(store().list("payslip_lines").empty());
    EXPECT_EQ(entries().size(), 3u);
}

TEST_F(PayrollPostingTest, ANewRunForAPeriodAlreadyPaidOverAsksOnlyForWhatRemains) {
    const std::string first = calculatedRun();
    payroll.approve(first);
    payroll.remit(remittance("paye")["id"], dates::fromYmd(2026, 4, 20), bank, std::nullopt);
    payroll.voidRun(first);
    // Looks at pending rows only, because the paid PAYE row of the cancelled first run stays in
    // the table.
    const auto due = [&](const char* kind) {
        return store().list("statutory_remittances",
                            {.where = "status = 'pending' AND kind = ?", .args = {kind}});
    };

    // The same pay again: its tax is paid over already, only the pension is due.
    const std::string second = marchRun();
    payroll.calculate(second);
    payroll.approve(second);
    EXPECT_TRUE(due("paye").empty());
    ASSERT_EQ(due("enpf").size(), 1u);
    EXPECT_EQ(due("enpf")[0]["amount_due"], "1.24");
    payroll.voidRun(second);

    // More pay: the tax asks for what the first payment did not cover.
    const Row ann = store().list("employees", {.where = "employee_no = 'EMP-0001'"}).front();
    // 40.00 a month is 480 a year, taxed 10 + 56 - 8 = 58, or 4.83 a month. With the weekly 4.27
    // the run's PAYE is 9.10, and 3.00 is due after the 6.10 already paid. ENPF does not change,
    // as pay was above the cap before.
    store().save("employees", {{"id", ann["id"]}, {"basic_salary", "40.00"}});
    const std::string third = marchRun();
    payroll.calculate(third);
    payroll.approve(third);
    const Money paye = Money::parse(run(third)["total_paye"]);
    ASSERT_GT(paye, Money::parse("6.10"));
    ASSERT_EQ(due("paye").size(), 1u);
    EXPECT_EQ(Money::parse(due("paye")[0]["amount_due"]), paye - Money::parse("6.10"));
    for (const char* kind : {"paye", "enpf"})
        payroll.remit(due(kind).at(0)["id"], dates::fromYmd(2026, 4, 21), bank, std::nullopt);
    // The second run cancels itself out. For 2110, credits of 6.10 + 9.10 then match debits of
    // 6.10 paid, 6.10 reversed and 3.00 paid now.
    LedgerRepository ledger(store());
    for (const char* code : {"2110", "2120"})
        EXPECT_TRUE(ledger.accountBalance(accounts.idByCode(code), dates::fromYmd(2026, 12, 31)).isZero())
            << code;
}

TEST_F(PayrollPostingTest, CancellingRunsThatWereNeverPosted) {
    const std::string runId = calculatedRun();
    payroll.voidRun(runId);
    EXPECT_EQ(run(runId)["status"], "void");
    EXPECT_TRUE(store().list("payslips").empty());
    EXPECT_TRUE(store().list("payslip_lines").empty());
    EXPECT_TRUE(entries().empty());

    const auto auditCount = [&] {
        return store().query("SELECT COUNT(*) AS c FROM audit_logs").front()["c"];
    };
    // Cancelling a void or unknown run returns quietly, unlike approve, which reports a missing
    // run. The equal audit counts show that nothing was logged.
    const auto before = auditCount();
    payroll.voidRun(runId);
    payroll.voidRun("missing");
    EXPECT_EQ(auditCount(), before);
}

TEST_F(PayrollPostingTest, CancellingAfterTheEntryWasReversedElsewhereChangesNothing) {
    const std::string runId = calculatedRun();
    // The direct reversal leaves the run approved, so voidRun tries to reverse the entry again and
    // fails. Payslips and remittances must survive that, or an approved run would be left without
    // them.
    journal.reverse(payroll.approve(runId)["journal_entry_id"], "Wrong month");

    EXPECT_EQ(messageOf([&] { payroll.voidRun(runId); }), "This entry has already been reversed.");
    EXPECT_EQ(run(runId)["status"], "approved");
    EXPECT_EQ(remittances().size(), 2u);
    EXPECT_EQ(payroll.payslips(runId).size(), 2u);
}

TEST_F(PayrollPostingTest, SchedulesMatchTheirGoldenFiles) {
    employee(
        "EMP-0001", "25.00", "monthly",
        {{"first_name", "Thandi"}, {"last_name", "Dlamini"}, {"tin", "1234-567"}, {"enpf_number", "EN/42"}});
    // The inner quotes and the comma exercise CSV escaping, and the absent TIN and ENPF number
    // exercise empty cells.
    employee("EMP-0002", "8.00", "monthly", {{"first_name", "Sipho \"Sparks\""}, {"last_name", "Nkosi, Jr"}});
    const std::string runId = marchRun();
    payroll.calculate(runId);

    EXPECT_EQ(payroll.payeScheduleCsv(runId), golden("paye_schedule.csv"));
    EXPECT_EQ(payroll.enpfScheduleCsv(runId), golden("enpf_schedule.csv"));
}

TEST_F(PayrollPostingTest, ScheduleOfARunWithoutPayslipsIsItsHeader) {
    const std::string runId = marchRun();
    EXPECT_EQ(payroll.payeScheduleCsv(runId),
              "\"Employee No\",\"First name\",\"Last name\",\"TIN\",\"Gross pay\","
              "\"Taxable income\",\"PAYE\",\"Period start\",\"Period end\"\r\n");
    EXPECT_EQ(messageOf([&] { payroll.enpfScheduleCsv("missing"); }), "Pay run not found.");
    // Numbers are quoted like text, null becomes an empty quoted cell, and an inner quote is
    // doubled.
    EXPECT_EQ(PayrollService::csv({nullptr, "a\"b", 7, "x,y"}), "\"\",\"a\"\"b\",\"7\",\"x,y\"");
}

} // namespace
