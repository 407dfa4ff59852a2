/*
 * Fills a business with connected sample records, from a bank account and contacts through
 * purchases, sales and payments to payroll and a budget. load runs the steps in a fixed order and
 * hands them a shared Written, which carries the dates, the tax rate and the ids of saved records
 * under short keys such as "C1" or "P1". Later steps find earlier records through those keys, so a
 * step moved ahead of the one that fills its key fails in ids.at. Postings go through the
 * services, while plain rows are saved straight to the store.
 */
#include "core/services/sample_data_service.h"

#include "core/utils/fernhollow_exception.h"

#include <array>
#include <utility>

namespace {

constexpr const char* loadedKey = "sample_data_loaded";

// Cuts blanks from both ends: " 15 " has its first character at 1 and its last at 2, which gives a
// length of 2 and "15".
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text of blanks alone has no first character to count from, so it comes back empty, and load
    // turns that into a rate of "0".
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string idOf(const Row& row) {
    return row["id"].get<std::string>();
}

// `key` is not stored with the contact; it is the name under which the new id is kept for later
// steps. `tin` and `address` may be null.
struct SampleContact {
    const char* key;
    const char* type;
    const char* name;
    const char* phone;
    const char* tin;
    const char* address;
};

// Prices and levels are decimal text, passed to the store unchanged.
struct SampleItem {
    const char* key;
    const char* name;
    const char* sku;
    const char* unitPrice;
    const char* unit;
    const char* reorderLevel;
};

// `number` is both the stored employee number and the key for the new id. `department` has to
// match a key set by addPayrollSettings.
struct SampleEmployee {
    const char* number;
    const char* firstName;
    const char* lastName;
    const char* jobTitle;
    const char* basicSalary;
    const char* department;
    const char* tin;
};

// Carries real dates worked out from the clock, so its table is built at run time, unlike the
// constexpr ones. `notes` may be null.
struct SampleTimesheet {
    Date workDate;
    const char* overtimeHours;
    const char* notes;
};

} // namespace

SampleDataService::SampleDataService(LocalStore& store, AccountService& accounts, JournalService& journal,
                                     StockService& stock, DocumentService& documents,
                                     ContactService& contacts, BankService& banks, BudgetService& budgets,
                                     PayrollService& payroll, LeaveService& leave, std::string taxRate,
                                     const Clock& clock)
    : _store(store), _accounts(accounts), _journal(journal), _stock(stock), _documents(documents),
      _contacts(contacts), _banks(banks), _budgets(budgets), _payroll(payroll), _leave(leave),
      _taxRate(std::move(taxRate)), _clock(clock) {}

// A missing flag or any value other than "1" counts as not loaded.
bool SampleDataService::alreadyLoaded() {
    return _store.getMeta(loadedKey) == "1";
}

// The flag is tested before anything is written and set after the last step, so it stands for a
// load that went through every step.
QCoro::Task<void> SampleDataService::load() {
    if (alreadyLoaded())
        throw FernhollowException(
            "Sample data is already in this business. It is only loaded once, so your own records are not "
            "duplicated.");
    const std::string rate = trimmed(_taxRate);
    // Dates are reckoned from today, so the records look recent whenever they are loaded. The
    // three empty members are bank, cash and ids, which the steps below fill in.
    Written done{SampleDates(_clock.today()), rate.empty() ? "0" : rate, {}, {}, {}};

    // The bank comes first because payments, running costs and wages are all paid from it.
    // Contacts and items follow, since documents refer to both, and opening stock goes in before
    // the invoices that sell it.
    addBank(done);
    done.cash = _accounts.idByCode("1000");
    addContacts(done);
    addItems(done);
    addOpeningStock(done);
    co_await addDocuments(done);
    countStock(done);
    postRunningCosts(done);
    // Money received without a document: 300 is debited to cash and credited to account 4900.
    postTransfer("Cash sale of offcuts", done.dates.at(2, 11), done.cash, _accounts.idByCode("4900"),
                 Money::parse("300"), "income");
    // Departments and leave types have to exist before the employees and the leave requests that
    // look up their ids.
    addPayrollSettings(done);
    addEmployees(done);
    runPayroll(done);
    addLeave(done);
    addTimesheets(done);
    addBudget();
    _store.setMeta(loadedKey, "1");
}

// Opened on the same date as the stock, ahead of the first bill, so the account is there before
// any payment from it.
void SampleDataService::addBank(Written& done) {
    const NewBankAccount account{"6201 458812", done.dates.at(5, 2), "Tamberly Bank", "Tamberly Bank current",
                                 Money::parse("85000")};
    // Keeps the id in account_id and not that of the returned row, because payments and journal
    // lines name the account they move money on.
    done.bank = _banks.addBankAccount(account)["account_id"].get<std::string>();
}

void SampleDataService::addContacts(Written& done) {
    static constexpr std::array<SampleContact, 7> contacts{{
        {"C1", "customer", "Millbank Hardware", "2505 1184", "100 245 873", "Industrial Site, Millbank"},
        {"C2", "customer", "Greenvale Lodge", "2437 2290", nullptr, "MR3, Greenvale"},
        {"C3", "customer", "Riverside Primary School", "2404 6618", nullptr, "Market Street, Riverside"},
        {"C4", "customer", "Stonebridge Clinic", "2416 3307", nullptr, "Church Street, Stonebridge"},
        {"C5", "customer", "Eastbrook Builders", "7612 4490", nullptr, nullptr},
        {"S1", "supplier", "Summit Steel & Roofing", "2518 7725", nullptr, nullptr},
        {"S2", "supplier", "Valley Paints", "2422 9031", nullptr, nullptr},
    }};
    for (const SampleContact& sample : contacts) {
        // The tin and the address are added only when the sample has them, so a missing one leaves
        // no field in the row. The phone has no such test, so each sample must give one.
        Row contact{{"type", sample.type}, {"name", sample.name}, {"is_active", 1}, {"phone", sample.phone}};
        if (sample.tin)
            contact["tin"] = sample.tin;
        if (sample.address)
            contact["address"] = sample.address;
        done.ids[sample.key] = idOf(_contacts.save(contact));
    }
}

// Items are saved straight to the store, without stock. Quantities for the three products come
// from addOpeningStock.
void SampleDataService::addItems(Written& done) {
    // A rate of "0", which is also what a blank setting becomes, marks the items as not taxable.
    // The same flag goes on all four.
    const int taxable = done.rate == "0" ? 0 : 1;
    static constexpr std::array<SampleItem, 3> products{{
        {"P1", "Cement 50kg", "CEM-50", "95.00", "bag", "20"},
        {"P2", "IBR roofing sheet 3.6m", "IBR-36", "185.00", "sheet", "10"},
        {"P3", "PVA paint 20L white", "PNT-20", "420.00", "tin", "6"},
    }};
    for (const SampleItem& sample : products)
        done.ids[sample.key] = idOf(_store.save("items", {{"kind", "product"},
                                                          {"name", sample.name},
                                                          {"sku", sample.sku},
                                                          {"unit_price", sample.unitPrice},
                                                          {"cost_price", "0"},
                                                          {"unit", sample.unit},
                                                          {"reorder_level", sample.reorderLevel},
                                                          {"track_stock", 1},
                                                          {"is_taxable", taxable},
                                                          {"is_active", 1},
                                                          {"category", "Building supplies"}}));
    // Delivery is a service with stock tracking off, so it has no reorder level here and no
    // opening stock later.
    done.ids["P4"] = idOf(_store.save("items", {{"kind", "service"},
                                                {"name", "Delivery within Riverside"},
                                                {"sku", "DEL-01"},
                                                {"unit_price", "250.00"},
                                                {"cost_price", "0"},
                                                {"track_stock", 0},
                                                {"is_taxable", taxable},
                                                {"is_active", 1},
                                                {"category", "Services"}}));
}

// The quantities cover what is sold later. For cement, 80 bags here and 40 on the first bill stand
// against 45 invoiced; for roofing sheets 40 and 20 against 16; for paint 24 and 12 against 12.
void SampleDataService::addOpeningStock(const Written& done) {
    const Date opened = done.dates.at(5, 2);
    _stock.openingStock(done.ids.at("P1"), Qty::parse("80"), Money::parse("68"), opened);
    _stock.openingStock(done.ids.at("P2"), Qty::parse("40"), Money::parse("120"), opened);
    _stock.openingStock(done.ids.at("P3"), Qty::parse("24"), Money::parse("260"), opened);
}

// Quantity and price arrive as decimal text and are parsed here. Each line carries the shared
// rate, so a document's tax follows the rate load was given.
DocLineInput SampleDataService::line(const Written& done, const std::string& item,
                                     const std::string& description, const char* quantity,
                                     const char* unitPrice) const {
    return {done.ids.at(item),       std::nullopt, description, Qty::parse(quantity),
            Money::parse(unitPrice), done.rate};
}

// Only builds the input; the caller saves it. An unknown contact key throws.
DocumentInput SampleDataService::document(const Written& done, const std::string& docType,
                                          const std::string& contact, Date issueDate,
                                          std::optional<int> dueDays, std::vector<DocLineInput> lines,
                                          std::optional<std::string> notes) const {
    DocumentInput input;
    input.docType = docType;
    input.contactId = done.ids.at(contact);
    input.issueDate = issueDate;
    // Without due days no due date is set here. The credit note is left that way, and the
    // quotation gets its own afterwards.
    if (dueDays)
        input.dueDate = dates::addDays(issueDate, *dueDays);
    input.notes = std::move(notes);
    input.lines = std::move(lines);
    return input;
}

PaymentInput SampleDataService::payment(const Written& done, const std::string& contact, bool incoming,
                                        const Row& document, Money amount, Date date,
                                        const std::string& reference) const {
    PaymentInput input;
    input.accountId = done.bank;
    // The whole amount goes to a single document, so a sample payment leaves nothing on account.
    input.allocations = {{idOf(document), amount}};
    input.amount = amount;
    input.contactId = done.ids.at(contact);
    input.incoming = incoming;
    input.paymentDate = date;
    input.method = "eft";
    input.reference = reference;
    return input;
}

// Takes the documents one at a time, each awaited before the next, because a payment or credit
// note needs the saved row of the document it belongs to.
QCoro::Task<void> SampleDataService::addDocuments(const Written& done) {
    const SampleDates& d = done.dates;
    // Each input is a named local: the service calls take their argument by value across a suspension.
    DocumentInput b1 = document(done, "bill", "S1", d.at(4, 8), 30,
                                {line(done, "P1", "Cement 50kg", "40", "70.00"),
                                 line(done, "P2", "IBR roofing sheet 3.6m", "20", "125.00")});
    // The row is kept for the payment below, which needs its id and its balance. Before tax the
    // bill comes to 40 x 70 + 20 x 125 = 5300.
    const Row billB1 = co_await _documents.saveAndPost(std::move(b1));
    // Has no payment, so 12 x 275 = 3300 before tax stays owing to this supplier.
    DocumentInput b2 = document(done, "bill", "S2", d.at(1, 4), 30,
                                {line(done, "P3", "PVA paint 20L white", "12", "275.00")});
    co_await _documents.saveAndPost(std::move(b2));
    // The amount is read from the saved bill, not worked out here, so it includes whatever tax the
    // rate added.
    PaymentInput toS1 =
        payment(done, "S1", false, billB1, DocumentService::outstanding(billB1), d.at(3, 20), "EFT 88421");
    co_await _documents.recordPayment(std::move(toS1));

    DocumentInput i1 = document(done, "invoice", "C1", d.at(3, 12), 14,
                                {line(done, "P1", "Cement 50kg", "25", "95.00"),
                                 line(done, "P4", "Delivery within Riverside", "1", "250.00")});
    const Row invoiceI1 = co_await _documents.saveAndPost(std::move(i1));
    // Settles the invoice in full: 25 x 95 + 250 = 2625 before tax.
    PaymentInput fromC1 = payment(done, "C1", true, invoiceI1, DocumentService::outstanding(invoiceI1),
                                  d.at(3, 18), "Millbank ref 19");
    co_await _documents.recordPayment(std::move(fromC1));

    DocumentInput i2 = document(done, "invoice", "C2", d.at(2, 6), 30,
                                {line(done, "P2", "IBR roofing sheet 3.6m", "16", "185.00"),
                                 line(done, "P1", "Cement 50kg", "10", "95.00")},
                                "Roof repairs, cottage block.");
    const Row invoiceI2 = co_await _documents.saveAndPost(std::move(i2));
    // Half of the balance is paid, which gives an example of a partly paid invoice. Before tax
    // that is 1955 of 16 x 185 + 10 x 95 = 3910.
    PaymentInput deposit =
        payment(done, "C2", true, invoiceI2, DocumentService::outstanding(invoiceI2).percent("50"),
                d.at(1, 15), "Deposit");
    co_await _documents.recordPayment(std::move(deposit));

    // With 14 days to pay from a date two months back and no payment, this one is there to show as
    // overdue.
    DocumentInput i3 = document(done, "invoice", "C3", d.at(2, 2), 14,
                                {line(done, "P3", "PVA paint 20L white", "8", "420.00"),
                                 line(done, "P1", "Cement 50kg", "6", "95.00")},
                                "Classroom repainting. Still unpaid.");
    co_await _documents.saveAndPost(std::move(i3));
    // Keeps the invoice in this month without dating it after today: on the 2nd it is dated the
    // 1st, on the 20th the 3rd.
    const unsigned dayOfMonth = unsigned(d.today().day());
    DocumentInput i4 = document(done, "invoice", "C4", d.at(0, dayOfMonth <= 3 ? 1 : 3), 30,
                                {line(done, "P3", "PVA paint 20L white", "4", "420.00"),
                                 line(done, "P4", "Delivery within Riverside", "1", "250.00")});
    co_await _documents.saveAndPost(std::move(i4));
    DocumentInput i5 =
        document(done, "invoice", "C1", d.at(1, 9), 14, {line(done, "P1", "Cement 50kg", "4", "95.00")});
    // Kept because the credit note has to name the invoice it belongs to.
    const Row invoiceI5 = co_await _documents.saveAndPost(std::move(i5));

    DocumentInput credit =
        document(done, "credit_note", "C1", d.at(1, 16), std::nullopt,
                 {line(done, "P1", "Cement 50kg returned", "2", "95.00")}, "2 bags arrived split.");
    // Ties the note to the invoice: 2 of its 4 bags come back, so 190 of 380 before tax is
    // credited.
    credit.relatedDocumentId = idOf(invoiceI5);
    co_await _documents.saveAndPost(std::move(credit));

    DocumentInput quotation = document(done, "quotation", "C5", d.at(0, 1), std::nullopt,
                                       {line(done, "P2", "IBR roofing sheet 3.6m", "30", "185.00"),
                                        line(done, "P1", "Cement 50kg", "40", "95.00"),
                                        line(done, "P4", "Delivery to Eastbrook", "2", "350.00")},
                                       "Valid for 21 days. Prices exclude delivery outside Riverside.");
    // Counted from today and not from the issue date. For a quotation dated the 1st and loaded on
    // the 20th, 21 days from issue would end on the 22nd.
    quotation.dueDate = d.fromToday(21);
    // A quotation is saved as a draft and, unlike the documents above, not posted.
    co_await _documents.saveDraft(std::move(quotation));
}

// Runs after the documents and takes the count from the stock on hand at that point, so the
// difference is one bag whatever was bought and sold: 77 on hand would be counted as 76.
void SampleDataService::countStock(const Written& done) {
    const std::string& cement = done.ids.at("P1");
    _stock.countAdjustment(cement, _stock.onHand(cement) - Qty::parse("1"), done.dates.at(0, 2),
                           "1 bag damaged in the yard");
}

void SampleDataService::postRunningCosts(const Written& done) {
    // Looked up once, as each is used in four months.
    const std::string rent = _accounts.idByCode("6100"), utilities = _accounts.idByCode("6110");
    // Covers the four months before this one and leaves the current month without rent or
    // utilities. That makes 4 x 4500 = 18000 of rent and 4 x 980 = 3920 of utilities.
    for (const int monthsBack : {4, 3, 2, 1}) {
        postTransfer("Shop rent", done.dates.at(monthsBack, 1), rent, done.bank, Money::parse("4500.00"),
                     "expense");
        postTransfer("Electricity and water", done.dates.at(monthsBack, 5), utilities, done.bank,
                     Money::parse("980.00"), "expense");
    }
    postTransfer("Fuel for deliveries", done.dates.at(1, 22), _accounts.idByCode("6130"), done.bank,
                 Money::parse("640.00"), "expense");
    postTransfer("Bank charges", done.dates.at(1, 28), _accounts.idByCode("6170"), done.bank,
                 Money::parse("85.00"), "expense");
}

// Posts an entry of two lines with the same amount on each side, so it balances by construction. A
// cost passes the expense as debit and the bank as credit; income passes cash as debit and the
// income account as credit.
void SampleDataService::postTransfer(const std::string& memo, const Date& date,
                                     const std::string& debitAccountId, const std::string& creditAccountId,
                                     Money amount, const std::string& sourceType) {
    JournalEntryDraft entry;
    entry.date = date;
    entry.lines = {{debitAccountId, amount, Money(), std::nullopt, std::nullopt},
                   {creditAccountId, Money(), amount, std::nullopt, std::nullopt}};
    entry.memo = memo;
    entry.sourceType = sourceType;
    _journal.post(entry);
}

// Keeps the ids of the two departments and of annual leave, which later steps look up. The other
// settings are saved without keeping their ids, as no step refers to them.
void SampleDataService::addPayrollSettings(Written& done) {
    done.ids["Shop"] = idOf(_store.save("departments", {{"name", "Shop"}}));
    done.ids["Office"] = idOf(_store.save("departments", {{"name", "Office"}}));
    // Used for the earning, deduction and leave types; the departments above are saved with the
    // default options.
    const SaveOptions unaudited{.audit = false};
    _store.save("earning_types",
                {{"name", "Overtime"},
                 {"is_taxable", 1},
                 {"is_pensionable", 0},
                 {"calc_type", "fixed"},
                 {"default_amount", "0"}},
                unaudited);
    _store.save("deduction_types",
                {{"name", "Staff loan repayment"},
                 {"is_pre_tax", 0},
                 {"calc_type", "fixed"},
                 {"default_amount", "0"}},
                unaudited);
    done.ids["Annual leave"] = idOf(_store.save(
        "leave_types", {{"name", "Annual leave"}, {"days_per_year", "15"}, {"is_paid", 1}}, unaudited));
    _store.save("leave_types", {{"name", "Sick leave"}, {"days_per_year", "14"}, {"is_paid", 1}}, unaudited);
}

void SampleDataService::addEmployees(Written& done) {
    static constexpr std::array<SampleEmployee, 3> employees{{
        {"EMP-0001", "Naledi", "Moyo", "Shop manager", "16000.00", "Shop", "310552901"},
        {"EMP-0002", "Themba", "Ndlovu", "Storeman", "7500.00", "Shop", "310552902"},
        {"EMP-0003", "Ayanda", "Zwane", "Bookkeeper", "11000.00", "Office", "310552903"},
    }};
    // The employee number also forms the pension number, as in "ENPF-EMP-0001". The hire date is
    // fixed, unlike the dates of the transactions, which move with the clock.
    for (const SampleEmployee& sample : employees)
        done.ids[sample.number] =
            idOf(_store.save("employees", {{"department_id", done.ids.at(sample.department)},
                                           {"employee_no", sample.number},
                                           {"first_name", sample.firstName},
                                           {"last_name", sample.lastName},
                                           {"tin", sample.tin},
                                           {"enpf_number", std::string("ENPF-") + sample.number},
                                           {"job_title", sample.jobTitle},
                                           {"hire_date", "2024-02-01"},
                                           {"basic_salary", sample.basicSalary},
                                           {"pay_frequency", "monthly"},
                                           {"is_active", 1}}));
}

void SampleDataService::runPayroll(const Written& done) {
    const SampleDates& d = done.dates;
    // The first run goes through every stage in turn: created, calculated, approved and paid from
    // the sample bank account.
    const std::string lastMonth = idOf(_payroll.createRun(d.at(1, 1), d.at(0, 0), d.at(0, 0)));
    _payroll.calculate(lastMonth);
    _payroll.approve(lastMonth);
    _payroll.markPaid(lastMonth, d.at(0, 0), done.bank);
    // The second run stops after the calculation, which leaves one still to be approved and paid.
    _payroll.calculate(idOf(_payroll.createRun(d.at(0, 1), d.at(-1, 0), d.at(-1, 0))));
}

void SampleDataService::addLeave(const Written& done) {
    const SampleDates& d = done.dates;
    const std::string& annual = done.ids.at("Annual leave");
    // Three days, from the 10th to the 12th of last month, since both ends count.
    const Date visit = d.at(1, 10);
    // Needs the id of the new request, so asking and approving are nested; `true` is the decision.
    _leave.decide(idOf(_leave.request(done.ids.at("EMP-0002"), annual, visit, dates::addDays(visit, 2),
                                      "Family visit")),
                  true);
    // Left undecided so that there is a request waiting. Its dates are counted from today and so
    // lie ahead whenever the data is loaded.
    _leave.request(done.ids.at("EMP-0001"), annual, d.fromToday(12), d.fromToday(14), "Long weekend");
}

void SampleDataService::addTimesheets(const Written& done) {
    const std::string& storeman = done.ids.at("EMP-0002");
    const SaveOptions unaudited{.audit = false};
    // The first three days of this month, with overtime on the second alone.
    const std::array<SampleTimesheet, 3> days{{{done.dates.at(0, 1), "0", nullptr},
                                               {done.dates.at(0, 2), "2", "Late delivery to Greenvale"},
                                               {done.dates.at(0, 3), "0", nullptr}}};
    for (const SampleTimesheet& day : days) {
        // Goes in as approved at once, with no separate approval step, at 8 hours a day and
        // overtime in its own field.
        Row timesheet{{"employee_id", storeman},
                      {"work_date", dates::iso(day.workDate)},
                      {"hours", "8"},
                      {"overtime_hours", day.overtimeHours},
                      {"status", "approved"}};
        // A day without a note leaves the field out of the row, as with the contacts' missing
        // details.
        if (day.notes)
            timesheet["notes"] = day.notes;
        _store.save("timesheets", timesheet, unaudited);
    }
}

void SampleDataService::addBudget() {
    // Sorted by start date with the latest first, so front() is the most recent open year when
    // there are several.
    const Rows open =
        _store.list("fiscal_years", {.where = "status = ?", .args = {"open"}, .orderBy = "start_date DESC"});
    // Without an open year there is nothing to attach a budget to. The step is skipped quietly,
    // and load still finishes and sets its flag.
    if (open.empty())
        return;
    const std::string budget = idOf(_budgets.create("Trading budget", idOf(open.front())));
    MonthlyAmounts sales, rent;
    // The same amount goes into each month. Rent matches the 4500 that postRunningCosts posts, so
    // those months show no difference, while sales of 12000 are a round target to compare with the
    // invoices.
    sales.fill(Money::parse("12000"));
    rent.fill(Money::parse("4500"));
    // The grid is keyed by account id, so the codes are translated first. Accounts without a row
    // here have no budget.
    _budgets.saveGrid(budget, {{_accounts.idByCode("4000"), sales}, {_accounts.idByCode("6100"), rent}});
}
