/*
 * Takes a pay run from draft through calculated and approved to paid, or to void. Calculating
 * builds a payslip for each active employee employed in the period, and adjustments rework a
 * single payslip; both end by summing the payslips into the run's totals. Approval turns those
 * totals into a journal entry and the remittances due, after which the run is locked; paying
 * salaries and remitting post their own transfers. The methods that change a run read its status
 * inside the transaction that changes it, so a failure part way leaves the stored run, payslips
 * and postings as they were.
 */
#include "core/payroll/payroll_service.h"

#include "core/utils/json_fields.h"

#include "core/money/decimal_text.h"
#include "core/accounting/posting_rules.h"
#include "core/utils/fernhollow_exception.h"
#include "core/utils/format_exception.h"

#include <cstdio>
#include <map>
#include <set>

namespace {

Money moneyOf(const Row& row, const char* key) {
    return Money::parse(JsonFields::field(row, key));
}

// Throws instead of falling back to a default, because these dates choose the tax rates, the
// posting date and the due date.
Date dateOf(const Row& row, const char* key) {
    const std::string text = JsonFields::textOrEmpty(row, key);
    if (const auto date = dates::parse(text))
        return *date;
    throw FormatException("Invalid date: " + text);
}

// The two states in which payslips may still change. Once a run is approved its totals are in the
// journal, so a later change would make the payslips disagree with the books.
bool isOpen(const Row& run) {
    const std::string status = JsonFields::textOrEmpty(run, "status");
    return status == "draft" || status == "calculated";
}

// Lines entered by hand carry a type id, while the lines written by putSystemLines have none.
// Recalculation rests on this difference: it reads the former as input and rewrites the latter as
// output.
bool isAdjustment(const Row& line) {
    return !JsonFields::field(line, "type_id").is_null();
}

// The running sums of one payslip. An earning always adds to gross, but to the taxable and
// pensionable sums only as its type says. Both kinds of deduction lower net pay; only the pre-tax
// kind lowers taxable income as well.
struct Earnings {
    Money gross;
    Money taxable;
    Money pensionable;
    Money preTax;
    Money afterTax;
};

// Hired by the period's end and not gone before its start (dates compare as text).
bool isEmployedIn(const Row& employee, const std::string& periodStart, const std::string& periodEnd) {
    // A missing date leaves that side open. For a period of 2024-03-01 to 2024-03-31, someone who
    // left on 2024-03-01 is still included, and someone hired on 2024-04-01 is not.
    const std::string hired = JsonFields::textOrEmpty(employee, "hire_date"),
                      left = JsonFields::textOrEmpty(employee, "termination_date");
    return (hired.empty() || hired <= periodEnd) && (left.empty() || left >= periodStart);
}

} // namespace

// Both ends of a rate's validity are inclusive, and the pay date decides, not the period worked.
// Rows come oldest first because fromRows lets the last row of a kind win, so of two rebates valid
// on the same day the newer one counts.
PayeRates PayrollService::ratesFor(const Date& payDate) {
    const std::string day = dates::iso(payDate);
    return PayeRates::fromRows(_store.list(
        "statutory_rates", {.where = "effective_from <= ? AND (effective_to IS NULL OR effective_to >= ?)",
                            .args = {day, day},
                            .orderBy = "created_at, rowid"}));
}

Row PayrollService::createRun(const Date& periodStart, const Date& periodEnd, const Date& payDate) {
    if (periodEnd < periodStart)
        throw FernhollowException("The period end must be after the start.");
    const std::string start = dates::iso(periodStart), end = dates::iso(periodEnd);
    return _store.db().transaction([&] {
        // Two periods overlap when each starts no later than the other ends, hence the end is
        // compared with the stored start and the start with the stored end. A run for 1 to 15
        // March blocks one for 15 to 31 March but not one for 16 to 31 March. Void runs are left
        // out, so a cancelled period can be run again.
        const Rows overlapping =
            _store.list("pay_runs", {.where = "status <> 'void' AND period_start <= ? AND period_end >= ?",
                                     .args = {end, start},
                                     .orderBy = "created_at, rowid",
                                     .limit = 1});
        if (!overlapping.empty())
            throw FernhollowException("There is already a pay run for these dates (" +
                                      JsonFields::textOrEmpty(overlapping.front(), "period_start") + " to " +
                                      JsonFields::textOrEmpty(overlapping.front(), "period_end") + ").");
        // The check and the save share one transaction, so no other run can slip in between them
        // through this connection.
        return _store.save("pay_runs",
                           {{"period_start", start},
                            {"period_end", end},
                            {"pay_date", dates::iso(payDate)},
                            {"status", "draft"}},
                           {.userId = _userId});
    });
}

// Can be repeated while the run is open. An employee's existing payslip is reused and not
// replaced, because the adjustments entered by hand hang on its id and must survive a
// recalculation.
Row PayrollService::calculate(const std::string& runId) {
    // The status is read inside the transaction, so a run approved in the meantime is
    // never worked out again.
    return _store.db().transaction([&] {
        const auto run = _store.find("pay_runs", runId);
        if (!run)
            throw FernhollowException("Pay run not found.");
        if (!isOpen(*run))
            throw FernhollowException("Only draft or calculated pay runs can be recalculated.");
        const PayeRates rates = ratesFor(dateOf(*run, "pay_date"));
        // Without a band the tax would come out as zero for everyone, so a whole run is stopped
        // here before any payslip is touched.
        if (rates.brackets.empty())
            throw FernhollowException(
                "No PAYE bands are set for this pay date. Add them under Payroll > Statutory rates.");

        const std::string periodStart = JsonFields::textOrEmpty(*run, "period_start"),
                          periodEnd = JsonFields::textOrEmpty(*run, "period_end");
        const Rows slips = _store.list(
            "payslips", {.where = "pay_run_id = ?", .args = {runId}, .orderBy = "created_at, rowid"});
        std::map<std::string, std::string> slipByEmployee;
        // When an employee has two payslips, the later one overwrites the earlier in the map. The
        // earlier id then never reaches the kept set and is removed at the end.
        for (const Row& slip : slips)
            slipByEmployee[JsonFields::textOrEmpty(slip, "employee_id")] =
                JsonFields::textOrEmpty(slip, "id");

        std::set<std::string> kept;
        for (const Row& employee :
             _store.list("employees", {.where = "is_active = 1", .orderBy = "employee_no, created_at"})) {
            // Employees skipped here get no entry in the kept set, so a payslip left from an
            // earlier calculation, made before their dates were changed, is removed below.
            if (!isEmployedIn(employee, periodStart, periodEnd))
                continue;
            const std::string employeeId = JsonFields::textOrEmpty(employee, "id");
            // A new payslip is saved empty first, because its lines need the id that the store
            // gives back. The amounts follow in recalcPayslip.
            std::string id;
            if (const auto existing = slipByEmployee.find(employeeId); existing != slipByEmployee.end())
                id = existing->second;
            else
                id = JsonFields::textOrEmpty(_store.save("payslips",
                                                         {{"pay_run_id", runId}, {"employee_id", employeeId}},
                                                         {.audit = false}),
                                             "id");
            kept.insert(id);
            recalcPayslip(id, employee, rates);
        }
        // Every other payslip goes, a second one for the same employee included, so an
        // employee is never paid twice in one run.
        for (const Row& slip : slips)
            if (!kept.contains(JsonFields::textOrEmpty(slip, "id")))
                removePayslip(JsonFields::textOrEmpty(slip, "id"));
        // Comes last, since the totals are summed from the stored payslips and the surplus ones
        // must be gone by then.
        return refreshTotals(runId);
    });
}

void PayrollService::addAdjustment(const std::string& payslipId, Money amount, bool isEarning,
                                   const std::string& typeId) {
    // One cent is the least amount accepted. The amount is stored positive for earnings and
    // deductions alike, and the line type decides whether it adds or subtracts; a negative amount
    // would turn that round.
    if (amount < Money(1))
        throw FernhollowException("Enter an amount greater than zero.");
    _store.db().transaction([&] {
        const auto slip = _store.find("payslips", payslipId);
        if (!slip)
            throw FernhollowException("Payslip not found.");
        const auto run = _store.find("pay_runs", JsonFields::textOrEmpty(*slip, "pay_run_id"));
        if (!run || !isOpen(*run))
            throw FernhollowException(
                "This pay run is locked. Only draft or calculated runs can be changed.");
        const auto type = _store.find(isEarning ? "earning_types" : "deduction_types", typeId);
        if (!type)
            throw FernhollowException("Type not found.");

        // The type's name is copied into the label, so renaming the type later does not alter this
        // line. The type id marks the line as an adjustment and leads recalcPayslip to the tax
        // flags.
        _store.save("payslip_lines",
                    {{"payslip_id", payslipId},
                     {"line_type", isEarning ? "earning" : "deduction"},
                     {"type_id", typeId},
                     {"label", JsonFields::field(*type, "name")},
                     {"amount", amount.toDecimalString()}},
                    {.audit = false});
        // The line must be stored by now, because the recalculation reads the payslip's lines
        // again from the store.
        recalcAfterAdjustment(*slip, *run);
    });
}

void PayrollService::removeAdjustment(const std::string& lineId) {
    _store.db().transaction([&] {
        const auto line = _store.find("payslip_lines", lineId);
        // Removing a line that is not found counts as done and changes nothing, so a repeated call
        // does no harm.
        if (!line)
            return;
        const auto slip = _store.find("payslips", JsonFields::textOrEmpty(*line, "payslip_id"));
        const auto run =
            slip ? _store.find("pay_runs", JsonFields::textOrEmpty(*slip, "pay_run_id")) : std::nullopt;
        if (!run || !isOpen(*run))
            throw FernhollowException("This pay run is locked.");
        // Deleted before the recalculation, which would otherwise read the line again and keep
        // counting it.
        _store.softDelete("payslip_lines", lineId);
        recalcAfterAdjustment(*slip, *run);
    });
}

// Reworks the one payslip with the rates of the run's pay date, then sums the whole run, since its
// totals include this payslip. Callers must have checked that the run is open and must hold the
// transaction, so that the line, the payslip and the totals change together.
void PayrollService::recalcAfterAdjustment(const Row& payslip, const Row& run) {
    const auto employee = _store.find("employees", JsonFields::textOrEmpty(payslip, "employee_id"));
    if (!employee)
        throw FernhollowException("Employee not found.");
    // No band is required here: without one the adjustment is simply taxed at nothing.
    recalcPayslip(JsonFields::textOrEmpty(payslip, "id"), *employee, ratesFor(dateOf(run, "pay_date")));
    refreshTotals(JsonFields::textOrEmpty(run, "id"));
}

// Written as plain SQL for the join, so it has to leave out deleted payslips itself. The left join
// keeps a payslip whose employee row is gone, and a deleted employee's name still shows, because
// the employee's own deletion mark is not tested.
Rows PayrollService::payslips(const std::string& runId) {
    return _store.query(
        "SELECT p.*, e.employee_no, e.first_name, e.last_name, e.tin, e.enpf_number, e.job_title "
        "FROM payslips p LEFT JOIN employees e ON e.id = p.employee_id "
        "WHERE p.deleted_at IS NULL AND p.pay_run_id = ? "
        "ORDER BY e.employee_no, p.created_at, p.rowid",
        {runId});
}

Rows PayrollService::payslipLines(const std::string& payslipId) {
    return _store.list("payslip_lines",
                       {.where = "payslip_id = ?", .args = {payslipId}, .orderBy = "created_at, rowid"});
}

// Starts just after the number of employee rows, deleted ones included, and goes up until a number
// is free. With 12 rows it tries EMP-0013, and if that was entered by hand, EMP-0014. From 10000
// on the number simply grows to five digits. Nothing is reserved: the number is taken only once an
// employee is saved with it.
std::string PayrollService::nextEmployeeNo() {
    const Rows counted = _store.query("SELECT COUNT(*) AS c FROM employees");
    const Row& count = counted.empty() ? Row() : JsonFields::field(counted.front(), "c");
    const std::int64_t existing = count.is_number_integer() ? count.get<std::int64_t>() : 0;
    for (std::int64_t k = existing + 1;; ++k) {
        char candidate[32];
        std::snprintf(candidate, sizeof candidate, "EMP-%04lld", static_cast<long long>(k));
        if (_store.query("SELECT 1 FROM employees WHERE employee_no = ? LIMIT 1", {candidate}).empty())
            return candidate;
    }
}

// Anything other than weekly or fortnightly, an empty value included, counts as monthly. The
// result scales pay up to a year and the tax back down, so it must match the period that the basic
// salary covers.
int PayrollService::periodsPerYear(const Row& employee) {
    const std::string frequency = JsonFields::textOrEmpty(employee, "pay_frequency");
    if (frequency == "weekly")
        return 52;
    if (frequency == "fortnightly")
        return 26;
    return 12;
}

// Works the payslip out from the basic salary and the adjustment lines alone. The figures and
// system lines of an earlier calculation are not used as input, so running it twice gives the same
// result.
void PayrollService::recalcPayslip(const std::string& payslipId, const Row& employee,
                                   const PayeRates& rates) {
    const Rows lines = payslipLines(payslipId);
    const Money basic = moneyOf(employee, "basic_salary");
    // The basic salary counts in full as gross, taxable and pensionable pay; adjustments are added
    // on top.
    Earnings pay{basic, basic, basic, Money(), Money()};
    for (const Row& line : lines) {
        if (!isAdjustment(line))
            continue;
        const Money amount = moneyOf(line, "amount");
        const std::string lineType = JsonFields::textOrEmpty(line, "line_type"),
                          typeId = JsonFields::textOrEmpty(line, "type_id");
        // A type removed later keeps counting as it did for the lines that name it.
        if (lineType == "earning") {
            // The last argument also finds deleted types. If there is no row at all, the earning
            // is taxed but not pensionable.
            const auto type = _store.find("earning_types", typeId, true);
            pay.gross += amount;
            if (!type || JsonFields::field(*type, "is_taxable") == 1)
                pay.taxable += amount;
            if (type && JsonFields::field(*type, "is_pensionable") == 1)
                pay.pensionable += amount;
        } else if (lineType == "deduction") {
            // Picks the sum to add to: only a type marked pre-tax lowers taxable income, and a
            // deduction without a type row counts as after tax.
            const auto type = _store.find("deduction_types", typeId, true);
            (type && JsonFields::field(*type, "is_pre_tax") == 1 ? pay.preTax : pay.afterTax) += amount;
        }
    }

    // Pre-tax deductions lower the income for PAYE but not the pensionable pay. They may exceed
    // the taxable earnings; the calculator then raises the negative income to zero, and that
    // raised figure is what the payslip stores.
    const PayBreakdown breakdown = PayeCalculator::calculate(
        pay.pensionable.count(), (pay.taxable - pay.preTax).count(), periodsPerYear(employee), rates);
    const Money paye(breakdown.payeCents), enpfEmployee(breakdown.enpfEmployeeCents),
        enpfEmployer(breakdown.enpfEmployerCents);
    const Money otherDeductions = pay.preTax + pay.afterTax;
    // With a basic salary of 1000.00, a taxable bonus of 200.00 and a pre-tax deduction of 50.00,
    // gross is 1200.00 and taxable income 1150.00. If PAYE is 100.00 and the employee's ENPF
    // 60.00, net pay is 1200 - 100 - 60 - 50 = 990.00. The employer's ENPF is a cost on top of
    // gross and is not taken from net pay.
    _store.save("payslips",
                {{"id", payslipId},
                 {"gross", pay.gross.toDecimalString()},
                 {"taxable_income", Money(breakdown.taxableCents).toDecimalString()},
                 {"paye", paye.toDecimalString()},
                 {"enpf_employee", enpfEmployee.toDecimalString()},
                 {"enpf_employer", enpfEmployer.toDecimalString()},
                 {"other_deductions", otherDeductions.toDecimalString()},
                 {"net_pay", (pay.gross - paye - enpfEmployee - otherDeductions).toDecimalString()}},
                {.audit = false});
    // Uses the lines read at the start, which is enough because nothing in between has changed
    // them.
    putSystemLines(payslipId, lines, basic, breakdown);
}

// Brings the stored system lines into step with the new amounts, writing only what differs.
// Adjustments are passed over, so they stay as entered.
void PayrollService::putSystemLines(const std::string& payslipId, const Rows& lines, Money basic,
                                    const PayBreakdown& pay) {
    std::map<std::string, Row> systemLines;
    for (const Row& line : lines) {
        if (isAdjustment(line))
            continue;
        // Line type and label together identify a system line, as it has no type id. The lines
        // arrive oldest first, so the copy that stays is the newest.
        auto [slot, added] = systemLines.try_emplace(
            JsonFields::textOrEmpty(line, "line_type") + "|" + JsonFields::textOrEmpty(line, "label"), line);
        // A payslip holds each system line once; an older copy of the same line goes.
        if (!added) {
            _store.softDelete("payslip_lines", JsonFields::textOrEmpty(slot->second, "id"));
            slot->second = line;
        }
    }
    // Takes the matching line out of the map whatever happens to it next, so that the map ends up
    // holding only lines nobody asked for.
    const auto put = [&](const std::string& lineType, const std::string& label, Money amount) {
        const auto found = systemLines.find(lineType + "|" + label);
        std::optional<Row> line;
        if (found != systemLines.end()) {
            line = found->second;
            systemLines.erase(found);
        }
        // A new amount adds a line, a changed one updates it under its id, and zero deletes it. If
        // PAYE goes from 120.00 to 0.00 the line goes; if it stays at 120.00, or stays at zero
        // without a line, nothing is written.
        if (!amount.isZero() && !line)
            _store.save("payslip_lines",
                        {{"payslip_id", payslipId},
                         {"line_type", lineType},
                         {"label", label},
                         {"amount", amount.toDecimalString()}},
                        {.audit = false});
        else if (!amount.isZero() && moneyOf(*line, "amount") != amount)
            _store.save("payslip_lines",
                        {{"id", JsonFields::field(*line, "id")}, {"amount", amount.toDecimalString()}},
                        {.audit = false});
        else if (amount.isZero() && line)
            _store.softDelete("payslip_lines", JsonFields::textOrEmpty(*line, "id"));
    };
    // These labels are also the lookup keys. Changing one would make the stored line unknown, so
    // the next recalculation would delete it and add another under the new label.
    put("earning", "Basic Salary", basic);
    put("deduction", "PAYE", Money(pay.payeCents));
    put("deduction", "ENPF (Employee)", Money(pay.enpfEmployeeCents));
    put("employer_contribution", "ENPF (Employer)", Money(pay.enpfEmployerCents));
    // What is left matches none of the four lines above, such as a line with a label no longer in
    // use, and is deleted.
    for (const auto& [key, line] : systemLines)
        _store.softDelete("payslip_lines", JsonFields::textOrEmpty(line, "id"));
}

// Sums the stored payslips from scratch instead of adding differences, so the run always agrees
// with them; a run without payslips gets zeros. It also sets the status to calculated, which
// approval requires, so it may be called only for an open run.
Row PayrollService::refreshTotals(const std::string& runId) {
    const Rows slips = _store.list("payslips", {.where = "pay_run_id = ?", .args = {runId}});
    const auto sum = [&](const char* column) {
        Money total;
        for (const Row& slip : slips)
            total += moneyOf(slip, column);
        return total;
    };
    // Total deductions hold what is taken from employees: PAYE, their ENPF and other deductions.
    // Gross less this figure equals total net, and the employer's ENPF stays in its own column.
    return _store.save("pay_runs",
                       {{"id", runId},
                        {"status", "calculated"},
                        {"total_gross", sum("gross").toDecimalString()},
                        {"total_paye", sum("paye").toDecimalString()},
                        {"total_enpf_employee", sum("enpf_employee").toDecimalString()},
                        {"total_enpf_employer", sum("enpf_employer").toDecimalString()},
                        {"total_deductions",
                         (sum("paye") + sum("enpf_employee") + sum("other_deductions")).toDecimalString()},
                        {"total_net", sum("net_pay").toDecimalString()}},
                       {.userId = _userId});
}

// The lines go with the payslip, since they are reached only through its id.
void PayrollService::removePayslip(const std::string& payslipId) {
    for (const Row& line : payslipLines(payslipId))
        _store.softDelete("payslip_lines", JsonFields::textOrEmpty(line, "id"));
    _store.softDelete("payslips", payslipId);
}

Row PayrollService::approve(const std::string& runId) {
    // Every check is made again inside the transaction, so a second press cannot post
    // the payroll entry twice.
    return _store.db().transaction([&] {
        const auto run = _store.find("pay_runs", runId);
        if (!run)
            throw FernhollowException("Pay run not found.");
        // Refuses a draft, which has no totals yet, and equally a run already approved, paid or
        // void.
        if (JsonFields::textOrEmpty(*run, "status") != "calculated")
            throw FernhollowException("Calculate the pay run before approving it.");
        const Rows slips = payslips(runId);
        if (slips.empty())
            throw FernhollowException("There are no payslips in this pay run.");
        const Date payDate = dateOf(*run, "pay_date");
        // A run keeps the pay date it was made with, so the way out is another run.
        if (const auto year = _journal.closedYearOn(payDate))
            throw FernhollowException("The fiscal year \"" + *year +
                                      "\" is closed, and this pay run's pay date falls in it. Cancel the pay run "
                                      "and create a new one with a pay date after that year.");

        // The entry is posted before the run is saved because the run stores its id, which voidRun
        // later needs to reverse it. If a later step fails, the transaction takes the entry back
        // too.
        const Row entry = payrollEntry(*run, slips, payDate);
        addRemittances(*run);
        _store.logAudit("approve", "pay_runs", runId, std::nullopt, _userId);
        return _store.save("pay_runs",
                           {{"id", runId}, {"status", "approved"}, {"journal_entry_id", entry["id"]}},
                           {.userId = _userId});
    });
}

Row PayrollService::payrollEntry(const Row& run, const Rows& slips, const Date& payDate) {
    // The id map is read before the deductions account is ensured, so it may lack that account;
    // its id is therefore put in by hand before the map is moved into the rules.
    auto ids = _accounts.idsByCode();
    const std::string deductionsAccount =
        _accounts.ensure("2210", "Payroll Deductions Payable", "liability", "payroll");
    ids["2210"] = deductionsAccount;
    // Summed from the payslips, because the run stores other deductions only as part of total
    // deductions, mixed with PAYE and ENPF.
    Money otherDeductions;
    for (const Row& slip : slips)
        otherDeductions += moneyOf(slip, "other_deductions");
    const PostingRules rules(std::move(ids));
    return _journal.post(rules.payroll({.payDate = payDate,
                                        .enpfEmployee = moneyOf(run, "total_enpf_employee"),
                                        .enpfEmployer = moneyOf(run, "total_enpf_employer"),
                                        .gross = moneyOf(run, "total_gross"),
                                        .memo = "Payroll " + JsonFields::textOrEmpty(run, "period_start") +
                                                " to " + JsonFields::textOrEmpty(run, "period_end"),
                                        .otherDeductions = otherDeductions,
                                        .deductionsAccountId = deductionsAccount,
                                        .payRunId = JsonFields::textOrEmpty(run, "id"),
                                        .paye = moneyOf(run, "total_paye")}));
}

// Matches on kind and exact period, not on a run, so it also finds payments made for an earlier
// run of the same period that was cancelled. With no match the result is zero.
Money PayrollService::alreadyPaid(const Row& run, const std::string& kind) {
    Money paid;
    for (const Row& remittance :
         _store.list("statutory_remittances",
                     {.where = "kind = ? AND period_start = ? AND period_end = ?",
                      .args = {kind, JsonFields::field(run, "period_start"), JsonFields::field(run, "period_end")}}))
        paid += moneyOf(remittance, "amount_paid");
    return paid;
}

// Turns the run's totals into at most two amounts due, one for PAYE and one for ENPF. The ENPF
// amount joins the employee's and the employer's shares, as they are paid over together.
void PayrollService::addRemittances(const Row& run) {
    const std::string dueDate = dates::iso(lastDayOfNextMonth(dateOf(run, "period_end")));
    const Money enpf = moneyOf(run, "total_enpf_employee") + moneyOf(run, "total_enpf_employer");
    for (const auto& [kind, total] :
         {std::pair{"paye", moneyOf(run, "total_paye")}, std::pair{"enpf", enpf}}) {
        // What a cancelled run of the same period already paid over stays paid.
        const Money amount = total - alreadyPaid(run, kind);
        // If PAYE comes to 500.00 and 450.00 was already paid for the period, a remittance of
        // 50.00 is saved. If 500.00 or more was paid, none is saved.
        if (amount <= Money())
            continue;
        _store.save("statutory_remittances",
                    {{"kind", kind},
                     {"period_start", JsonFields::field(run, "period_start")},
                     {"period_end", JsonFields::field(run, "period_end")},
                     {"amount_due", amount.toDecimalString()},
                     {"amount_paid", "0.00"},
                     {"due_date", dueDate},
                     {"status", "pending"}},
                    {.audit = false});
    }
}

// The month is added to a year and month without a day, so December rolls into January and no
// invalid date such as 31 February arises. A period ending on 31 January 2024 is due on 29
// February 2024.
Date PayrollService::lastDayOfNextMonth(const Date& date) {
    return Date{(date.year() / date.month() + std::chrono::months{1}) / std::chrono::last};
}

// Settles the net pay owed since approval: account 2200 is debited and the chosen account
// credited. The status check lets this happen once, because the run is paid afterwards.
Row PayrollService::markPaid(const std::string& runId, const Date& paidOn,
                             const std::string& paidFromAccountId) {
    return _store.db().transaction([&] {
        const auto run = _store.find("pay_runs", runId);
        if (!run)
            throw FernhollowException("Pay run not found.");
        if (JsonFields::textOrEmpty(*run, "status") != "approved")
            throw FernhollowException("Approve the pay run first.");
        const Money net = moneyOf(*run, "total_net");
        // When net pay is zero or below there is nothing to transfer, so no entry is posted, but
        // the run still becomes paid.
        if (net > Money())
            postTransfer(paidOn,
                         "Salaries paid " + JsonFields::textOrEmpty(*run, "period_start") + " to " +
                             JsonFields::textOrEmpty(*run, "period_end"),
                         _accounts.idByCode("2200"), paidFromAccountId, net, runId);
        return _store.save("pay_runs", {{"id", runId}, {"status", "paid"}}, {.userId = _userId});
    });
}

// Cancels a run and undoes what its state has produced so far. A run that is not found or is
// already void is left alone without an error, so a repeated call cannot reverse the entry twice.
void PayrollService::voidRun(const std::string& runId) {
    _store.db().transaction([&] {
        const auto run = _store.find("pay_runs", runId);
        if (!run || JsonFields::textOrEmpty(*run, "status") == "void")
            return;
        if (JsonFields::textOrEmpty(*run, "status") == "paid")
            throw FernhollowException("Salaries have been paid for this run, so it cannot be cancelled.");
        // Only approval posts an entry and creates remittances, so a draft or calculated run skips
        // this part and just loses its payslips.
        if (JsonFields::textOrEmpty(*run, "status") == "approved") {
            if (const std::string entryId = JsonFields::textOrEmpty(*run, "journal_entry_id");
                !entryId.empty())
                _journal.reverse(entryId, "Pay run cancelled");
            // Remittances carry no run id and are found by their period. Only pending ones are
            // deleted; a paid one records money that has left, and alreadyPaid takes it off what
            // the next run of this period owes.
            for (const Row& remittance :
                 _store.list("statutory_remittances",
                             {.where = "period_start = ? AND period_end = ? AND status = 'pending'",
                             .args = {JsonFields::field(*run, "period_start"),
                                      JsonFields::field(*run, "period_end")}}))
                _store.softDelete("statutory_remittances", JsonFields::textOrEmpty(remittance, "id"));
        }
        for (const Row& slip : _store.list("payslips", {.where = "pay_run_id = ?", .args = {runId}}))
            removePayslip(JsonFields::textOrEmpty(slip, "id"));
        // The run itself stays as a void record, which createRun ignores when it looks for
        // overlapping dates.
        _store.save("pay_runs", {{"id", runId}, {"status", "void"}}, {.userId = _userId});
    });
}

// Pays one remittance in full; there is no part payment. The entry and the paid status are saved
// together, and the status check keeps the same remittance from being posted again.
Row PayrollService::remit(const std::string& remittanceId, const Date& paidOn,
                          const std::string& paidFromAccountId, const std::optional<std::string>& reference) {
    return _store.db().transaction([&] {
        const auto remittance = _store.find("statutory_remittances", remittanceId);
        if (!remittance)
            throw FernhollowException("Remittance not found.");
        if (JsonFields::textOrEmpty(*remittance, "status") == "paid")
            throw FernhollowException("Already paid.");
        const Money amount = moneyOf(*remittance, "amount_due");
        // Any kind other than "paye" is treated as ENPF, for the memo and for the account debited
        // alike. A further kind would need its own account here.
        const bool isPaye = JsonFields::textOrEmpty(*remittance, "kind") == "paye";
        postTransfer(paidOn,
                     std::string(isPaye ? "PAYE" : "ENPF") + " paid " +
                         JsonFields::textOrEmpty(*remittance, "period_start") + " to " +
                         JsonFields::textOrEmpty(*remittance, "period_end"),
                     _accounts.idByCode(isPaye ? "2110" : "2120"), paidFromAccountId, amount, remittanceId);
        // The amount paid is what alreadyPaid sums later, so it must be stored along with the
        // status. A missing reference is stored as null.
        return _store.save("statutory_remittances",
                           {{"id", remittanceId},
                            {"amount_paid", amount.toDecimalString()},
                            {"paid_date", dates::iso(paidOn)},
                            {"status", "paid"},
                            {"reference", reference ? SqlValue(*reference) : SqlValue()}},
                           {.userId = _userId});
    });
}

// Both lines carry the same amount, so the entry balances. Each line lists the account, the debit
// and the credit in that order; swapping the last two would turn the transfer round. The source id
// ties the entry to the pay run or remittance it settles.
Row PayrollService::postTransfer(const Date& date, const std::string& memo, const std::string& debitAccountId,
                                 const std::string& creditAccountId, Money amount,
                                 const std::string& sourceId) {
    return _journal.post({date,
                          {{debitAccountId, amount, Money()}, {creditAccountId, Money(), amount}},
                          memo,
                          "payroll",
                          sourceId,
                          std::nullopt});
}

// The fields must follow the order of the header, as nothing matches them by name. The two period
// columns are added by schedule.
std::string PayrollService::payeScheduleCsv(const std::string& runId) {
    return schedule(
        runId, {"Employee No", "First name", "Last name", "TIN", "Gross pay", "Taxable income", "PAYE"},
        [](const Row& slip) -> std::vector<SqlValue> {
            return {JsonFields::field(slip, "employee_no"), JsonFields::field(slip, "first_name"),
                    JsonFields::field(slip, "last_name"),   JsonFields::field(slip, "tin"),
                    JsonFields::field(slip, "gross"),       JsonFields::field(slip, "taxable_income"),
                    JsonFields::field(slip, "paye")};
        });
}

std::string PayrollService::enpfScheduleCsv(const std::string& runId) {
    return schedule(runId,
                    {"Employee No", "First name", "Last name", "ENPF number", "Employee contribution",
                     "Employer contribution", "Total"},
                    [](const Row& slip) -> std::vector<SqlValue> {
                        // Worked out here because the payslip stores the two shares but not their
                        // sum.
                        const Money total = moneyOf(slip, "enpf_employee") + moneyOf(slip, "enpf_employer");
                        return {JsonFields::field(slip, "employee_no"),
                                JsonFields::field(slip, "first_name"),
                                JsonFields::field(slip, "last_name"),
                                JsonFields::field(slip, "enpf_number"),
                                JsonFields::field(slip, "enpf_employee"),
                                JsonFields::field(slip, "enpf_employer"),
                                total.toDecimalString()};
                    });
}

// Builds the text shared by both schedules: the header, then one row for each payslip in employee
// number order, with the run's period at the end of each. Each row ends with a carriage return and
// line feed, the last one included. The run may be in any status, and one without payslips gives
// the header alone.
std::string PayrollService::schedule(const std::string& runId, const std::vector<SqlValue>& header,
                                     const std::function<std::vector<SqlValue>(const Row&)>& fields) {
    const auto run = _store.find("pay_runs", runId);
    if (!run)
        throw FernhollowException("Pay run not found.");
    std::vector<SqlValue> headerRow = header;
    headerRow.insert(headerRow.end(), {"Period start", "Period end"});
    std::string text = csv(headerRow) + "\r\n";
    for (const Row& slip : payslips(runId)) {
        std::vector<SqlValue> row = fields(slip);
        row.insert(row.end(),
                   {JsonFields::field(*run, "period_start"), JsonFields::field(*run, "period_end")});
        text += csv(row) + "\r\n";
    }
    return text;
}

// Puts quotes around each value, so commas and line breaks inside it do not split the row, and
// doubles the quotes within: Ann "Jo" Lee becomes "Ann ""Jo"" Lee". A null value becomes an empty
// pair of quotes.
std::string PayrollService::csv(const std::vector<SqlValue>& values) {
    std::string row;
    for (const SqlValue& value : values) {
        const std::string text = value.is_null() ? std::string() : decimal_text::textOf(value);
        std::string quoted = "\"";
        for (const char c : text)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        // An empty row marks the first value. This holds even when that value is empty, because
        // its two quotes already make the row non-empty and the next value gets its comma.
        row += (row.empty() ? "" : ",") + quoted + "\"";
    }
    return row;
}
