/*
 * Gives each payroll test its own business in a temporary database, since GoogleTest builds a new
 * fixture object per test. The constructor seeds accounts and rates through the same store that
 * the account, journal and payroll services write to. The helpers save rows and return their ids,
 * so a test typically adds employees, creates a run, calculates it and reads payslips or the run
 * back from the store.
 */
#pragma once

#include "core/accounting/account_service.h"
#include "core/accounting/journal_service.h"
#include "core/payroll/payroll_service.h"

#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <string>

// A business with the payroll accounts and a small statutory rate set that keeps the
// arithmetic checkable by hand: bands 0-100 at 0 %, 100-200 at 10 %, from 200 at 20 %
// a year; rebate 8 a year; ENPF 5 % and 5 %; pensionable pay capped at 10 a month.
class PayrollFixture : public ::testing::Test {
protected:
    PayrollFixture() {
        account("1000", "Cash", "asset", "cash");
        bank = account("1010", "Bank", "asset", "bank");
        account("2110", "PAYE Payable", "liability", "payroll");
        account("2120", "ENPF Payable", "liability", "payroll");
        account("2200", "Net Salaries Payable", "liability", "payroll");
        account("6000", "Gross Salaries", "expense", "payroll");
        account("6010", "Employer ENPF", "expense", "payroll");
        rate("paye_bracket", "0", "100", "0");
        rate("paye_bracket", "100", "200", "10");
        // A null upper limit leaves the top band open. Pay of 300 a year is taxed 10 + 20, less
        // the rebate of 8, which gives 22.
        rate("paye_bracket", "200", nullptr, "20");
        rate("paye_rebate", nullptr, nullptr, nullptr, "8");
        rate("enpf_employee", nullptr, nullptr, "5");
        rate("enpf_employer", nullptr, nullptr, "5");
        rate("enpf_ceiling", nullptr, nullptr, nullptr, "10");
    }

    // Keeps a null pointer away from the text constructor and stores SQL NULL, the form used for
    // an open band end or an unused rate column.
    static SqlValue orNull(const char* text) { return text ? SqlValue(text) : SqlValue(); }

    std::string account(const char* code, const char* name, const char* type, const char* subtype) {
        return store().save("accounts",
                            {{"code", code}, {"name", name}, {"type", type}, {"subtype", subtype}},
                            {.audit = false})["id"];
    }

    // By default a rate applies from 2020 with no end date, so it covers the 2026 runs. A second
    // row of the same kind is added beside the first, not in place of it.
    std::string rate(const char* kind, const char* from, const char* to, const char* percent,
                     const char* fixed = nullptr, const char* effectiveFrom = "2020-01-01",
                     const char* effectiveTo = nullptr) {
        return store().save("statutory_rates",
                            {{"kind", kind},
                             {"band_from", orNull(from)},
                             {"band_to", orNull(to)},
                             {"rate", orNull(percent)},
                             {"fixed_amount", orNull(fixed)},
                             {"effective_from", effectiveFrom},
                             {"effective_to", orNull(effectiveTo)}},
                            {.audit = false})["id"];
    }

    std::string employee(const std::string& number, const char* salary, const char* frequency = "monthly",
                         Row extra = Row::object()) {
        Row row = {{"employee_no", number},
                   {"first_name", "First " + number},
                   {"last_name", "Last " + number},
                   {"basic_salary", salary},
                   {"pay_frequency", frequency}};
        // Merged last so that the caller's fields win over the defaults, as when a test sets its
        // own first_name.
        row.update(extra);
        return store().save("employees", row)["id"];
    }

    std::string earningType(const char* name, int taxable, int pensionable) {
        return store().save("earning_types",
                            {{"name", name}, {"is_taxable", taxable}, {"is_pensionable", pensionable}})["id"];
    }

    std::string deductionType(const char* name, int preTax) {
        return store().save("deduction_types", {{"name", name}, {"is_pre_tax", preTax}})["id"];
    }

    // A March 2026 run, paid on the 25th.
    std::string marchRun() {
        return payroll.createRun(dates::fromYmd(2026, 3, 1), dates::fromYmd(2026, 3, 31),
                                 dates::fromYmd(2026, 3, 25))["id"];
    }

    Row payslipOf(const std::string& runId, const std::string& employeeId) {
        const Rows slips = store().list(
            "payslips", {.where = "pay_run_id = ? AND employee_id = ?", .args = {runId, employeeId}});
        // EXPECT is used because ASSERT macros cannot appear in a function that returns a value;
        // execution goes on, so an empty result needs the fallback below.
        EXPECT_EQ(slips.size(), 1u);
        return slips.empty() ? Row::object() : slips.front();
    }

    Row run(const std::string& runId) { return *store().find("pay_runs", runId, true); }

    LocalStore& store() { return temp.store(); }

    // Must stay the first member: the services are built from its store, and reverse destruction
    // order ends them before the database goes.
    TempDatabase temp;
    AccountService accounts{temp.store()};
    JournalService journal{temp.store(), std::string("user-1")};
    PayrollService payroll{temp.store(), accounts, journal, std::string("user-1")};
    std::string bank;
};
