/*
 * Takes one pay run from creation to salary payment on the accounts and rates that BusinessFixture
 * supplies, adding only an employee. Approval must find an account for each line it posts, and the
 * payment must bring net salaries payable back to zero.
 */
#include "core/accounting/ledger_repository.h"
#include "core/payroll/payroll_service.h"

#include "support/business_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;

// The shipped chart and statutory defaults carry everything a pay run posts to.
TEST(SeededPayroll, ShippedChartAndRatesCarryAPayRunThrough) {
    BusinessFixture books;
    LocalStore& store = books.store();
    AccountService& accounts = books.accounts;
    PayrollService payroll(store, accounts, books.journal, std::nullopt);
    store.save("employees", {{"employee_no", payroll.nextEmployeeNo()},
                                    {"first_name", "Thandi"},
                                    {"last_name", "Dlamini"},
                                    {"basic_salary", "10000.00"}});

    // Read once and used for the period, the pay date and the payment, so the steps agree even if
    // midnight passes during the test.
    const Date payDate = dates::today();
    const std::string runId = payroll.createRun(payDate, payDate, payDate)["id"];
    payroll.calculate(runId);
    const Row approved = payroll.approve(runId);

    std::vector<std::string> codes;
    for (const Row& line : store.query("SELECT a.code FROM journal_lines l JOIN accounts a ON a.id = "
                                              "l.account_id WHERE l.entry_id = ? ORDER BY l.line_no",
                                              {approved["journal_entry_id"]}))
        codes.push_back(line["code"]);
    // Zero amounts get no line, so 2110 appears only because this salary is high enough to be
    // taxed. There is no 2210, as the run has no other deductions.
    EXPECT_THAT(codes, ElementsAre("6000", "6010", "2110", "2120", "2200"));

    payroll.markPaid(runId, payDate, accounts.idByCode("1010"));
    EXPECT_TRUE(LedgerRepository(store).accountBalance(accounts.idByCode("2200"), payDate).isZero());
}

} // namespace
