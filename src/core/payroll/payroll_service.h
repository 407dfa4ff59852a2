#pragma once

#include "core/accounting/account_service.h"
#include "core/accounting/journal_service.h"
#include "core/money/money.h"
#include "core/database/local_store.h"
#include "core/payroll/paye_calculator.h"
#include "core/utils/dates.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Pay runs from creation to payment: works out one payslip per eligible employee with
// PAYE and ENPF, keeps adjustments and run totals, posts approval, salary payment and
// cancellation to the ledger, settles the statutory remittances and writes the schedules.
// The only writer of pay runs, payslips, payslip lines and remittances.
class PayrollService {
public:
    PayrollService(LocalStore& store, AccountService& accounts, JournalService& journal,
                   std::optional<std::string> userId)
        : _store(store), _accounts(accounts), _journal(journal), _userId(std::move(userId)) {}

    // The statutory rates in force on the pay date.
    PayeRates ratesFor(const Date& payDate);
    Row createRun(const Date& periodStart, const Date& periodEnd, const Date& payDate);
    // Works out (or again) every payslip of a draft or calculated run; returns the run.
    Row calculate(const std::string& runId);
    void addAdjustment(const std::string& payslipId, Money amount, bool isEarning, const std::string& typeId);
    void removeAdjustment(const std::string& lineId);
    // The run's live payslips with the employee's number, names, TIN, ENPF number and job
    // title, by employee number.
    Rows payslips(const std::string& runId);
    Rows payslipLines(const std::string& payslipId);
    std::string nextEmployeeNo();

    // Posts the payroll entry and creates the PAYE and ENPF remittances.
    Row approve(const std::string& runId);
    Row markPaid(const std::string& runId, const Date& paidOn, const std::string& paidFromAccountId);
    void voidRun(const std::string& runId);
    Row remit(const std::string& remittanceId, const Date& paidOn, const std::string& paidFromAccountId,
              const std::optional<std::string>& reference);
    std::string payeScheduleCsv(const std::string& runId);
    std::string enpfScheduleCsv(const std::string& runId);

    // One schedule row: every field quoted, inner quotes doubled, no line end.
    static std::string csv(const std::vector<SqlValue>& values);
    static Date lastDayOfNextMonth(const Date& date);
    static int periodsPerYear(const Row& employee);

private:
    void recalcPayslip(const std::string& payslipId, const Row& employee, const PayeRates& rates);
    void putSystemLines(const std::string& payslipId, const Rows& lines, Money basic,
                        const PayBreakdown& pay);
    Row refreshTotals(const std::string& runId);
    void recalcAfterAdjustment(const Row& payslip, const Row& run);
    void removePayslip(const std::string& payslipId);
    Row payrollEntry(const Row& run, const Rows& slips, const Date& payDate);
    // What was paid over for the run's period in remittances of the kind.
    Money alreadyPaid(const Row& run, const std::string& kind);
    void addRemittances(const Row& run);
    Row postTransfer(const Date& date, const std::string& memo, const std::string& debitAccountId,
                     const std::string& creditAccountId, Money amount, const std::string& sourceId);
    std::string schedule(const std::string& runId, const std::vector<SqlValue>& header,
                         const std::function<std::vector<SqlValue>(const Row&)>& fields);

    LocalStore& _store;
    AccountService& _accounts;
    JournalService& _journal;
    std::optional<std::string> _userId;
};
