#pragma once

#include "core/accounting/account_service.h"
#include "core/accounting/journal_service.h"
#include "core/accounting/money.h"
#include "core/database/local_store.h"
#include "core/payroll/paye_calculator.h"
#include "core/utils/dates.h"

#include <optional>
#include <string>
#include <vector>

// Pay runs: works out one payslip per eligible employee with PAYE and ENPF and keeps
// adjustments and run totals. The only writer of pay runs, payslips and payslip lines.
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

    static int periodsPerYear(const Row& employee);

private:
    void recalcPayslip(const std::string& payslipId, const Row& employee, const PayeRates& rates);
    void putSystemLines(const std::string& payslipId, const Rows& lines, Money basic,
                        const PayBreakdown& pay);
    Row refreshTotals(const std::string& runId);
    void recalcAfterAdjustment(const Row& payslip, const Row& run);
    void removePayslip(const std::string& payslipId);

    LocalStore& _store;
    AccountService& _accounts;
    JournalService& _journal;
    std::optional<std::string> _userId;
};
