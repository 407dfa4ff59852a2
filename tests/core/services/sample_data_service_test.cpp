/*
 * Loads sample data into a seeded business on a fixed day and checks the documents, payments,
 * stock dates and pay runs that result, and that a second load is refused. SampleBusiness ties
 * together the database fixture, a clock standing at the chosen day and the services handed to the
 * loader. A test builds one, loads through it, then reads the rows back with SQL from the same
 * store. The expected dates are relative to the clock's day, so changing that day moves them,
 * while the amounts depend on the tax rate passed to the load.
 */
#include "core/services/sample_data_service.h"

#include "core/utils/fernhollow_exception.h"

#include "support/await_task.h"
#include "support/business_fixture.h"
#include "support/manual_clock.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

TEST(SampleDates, CountsMonthsBackThroughTheCalendar) {
    struct Case {
        Date today;
        int monthsBack, day;
        const char* expected;
    };
    // Day 0 means the last day of the month before the one counted to. From 2026-03-31, one month
    // back is February, and its day 0 is 2026-01-31. With -1 the count goes to the next month, so
    // its day 0 is the end of the current one: 2026-01-15 gives 2026-01-31. The day within today's
    // month has no effect on the result, so a 31st can be counted back to a shorter month.
    const Case cases[] = {
        {dates::fromYmd(2026, 1, 15), 1, 1, "2025-12-01"},
        {dates::fromYmd(2026, 1, 15), 5, 2, "2025-08-02"},
        {dates::fromYmd(2026, 1, 15), 0, 0, "2025-12-31"},
        {dates::fromYmd(2026, 1, 15), -1, 0, "2026-01-31"},
        {dates::fromYmd(2026, 3, 31), 1, 0, "2026-01-31"},
        {dates::fromYmd(2024, 3, 10), 0, 0, "2024-02-29"},
        {dates::fromYmd(2025, 12, 20), -1, 0, "2025-12-31"},
        {dates::fromYmd(2025, 6, 17), 2, 11, "2025-04-11"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dates::iso(SampleDates(c.today).at(c.monthsBack, c.day)), c.expected)
            << dates::iso(c.today) << " " << c.monthsBack << "/" << c.day;
}

// A seeded business with every service the sample data writes through, on a clock set to `today`.
class SampleBusiness {
public:
    // The clock stands at noon UTC, half a day away from either date change.
    explicit SampleBusiness(Date today) : clock(ManualClock::utc(today, std::chrono::hours(12))) {}

    // Each call builds a new service over the same store and clock, so one business can be given a
    // second loader. The rate is a percentage held as text: "15" turns a net 1930.00 into 2219.50.
    SampleDataService sample(std::string rate = "15") {
        return {b.store(), b.accounts, b.journal, b.stock, b.documents,     contacts,
                banks,     budgets,    payroll,   leave,   std::move(rate), clock};
    }
    // The service is a named local so that it outlives the task while awaitTask runs it.
    void load(std::string rate = "15") {
        SampleDataService service = sample(std::move(rate));
        awaitTask(service.load());
    }
    // Returns the earliest document of that type for the contact, so a contact with several needs
    // its own query. When nothing matches, the failure is recorded and an empty Row comes back,
    // because front() on an empty list is undefined.
    Row document(const std::string& type, const std::string& contactName) {
        const Rows rows =
            b.store().query("SELECT d.* FROM documents d JOIN contacts c ON c.id = d.contact_id "
                            "WHERE d.doc_type = ? AND c.name = ? ORDER BY d.issue_date",
                            {type, contactName});
        EXPECT_FALSE(rows.empty()) << type << " of " << contactName;
        return rows.empty() ? Row() : rows.front();
    }
    // Counts rows that are not soft-deleted, so the table must have a deleted_at column. The name
    // is joined into the SQL because a table name cannot be bound as a parameter.
    std::int64_t count(const std::string& table) {
        return b.store().query("SELECT COUNT(*) AS n FROM " + table + " WHERE deleted_at IS NULL")[0]["n"];
    }

    // Members are built in the order they are declared, and the services below take the store,
    // accounts and journal from b, so b has to stay above them.
    BusinessFixture b;
    ManualClock clock;
    ContactService contacts{b.store(), b.accounts, b.journal, std::nullopt};
    BankService banks{b.store(), b.accounts, b.journal, std::nullopt};
    BudgetService budgets{b.store(), std::nullopt};
    PayrollService payroll{b.store(), b.accounts, b.journal, std::nullopt};
    LeaveService leave{b.store(), std::nullopt};
};

TEST(SampleData, DocumentTotalsFollowTheLineRulesAndThePaymentsSettleWhatTheyShould) {
    SampleBusiness s(dates::fromYmd(2026, 6, 17));
    s.load();

    struct Expected {
        const char *type, *contact, *issued, *total, *paid, *status;
    };
    // Totals include 15 % tax: the Greenvale invoice is 3910.00 net, which gives 4496.50, and its
    // payment of 2248.25 is exactly half, hence "partial". Dates count back from June 2026, so
    // 2026-02-08 lies four months back.
    const Expected expected[] = {
        {"bill", "Summit Steel & Roofing", "2026-02-08", "6095.00", "6095.00", "paid"},
        {"bill", "Valley Paints", "2026-05-04", "3795.00", "0.00", "sent"},
        {"invoice", "Greenvale Lodge", "2026-04-06", "4496.50", "2248.25", "partial"},
        {"invoice", "Riverside Primary School", "2026-04-02", "4519.50", "0.00", "sent"},
        {"invoice", "Stonebridge Clinic", "2026-06-03", "2219.50", "0.00", "sent"},
        {"credit_note", "Millbank Hardware", "2026-05-16", "218.50", nullptr, nullptr},
        {"quotation", "Eastbrook Builders", "2026-06-01", "11557.50", "0.00", "draft"},
    };
    for (const Expected& e : expected) {
        const Row doc = s.document(e.type, e.contact);
        EXPECT_EQ(doc["issue_date"], e.issued) << e.type << " " << e.contact;
        EXPECT_EQ(Money::parse(doc["total"]), Money::parse(e.total)) << e.type << " " << e.contact;
        // A null paid amount, as on the credit note, skips both the payment and the status check.
        if (e.paid) {
            EXPECT_EQ(Money::parse(doc["amount_paid"]), Money::parse(e.paid)) << e.type << " " << e.contact;
            EXPECT_EQ(doc["status"], e.status) << e.type << " " << e.contact;
        }
    }
    // This contact has two invoices and document() would return just the first, so both are read
    // here, in order of issue.
    const Rows millbank = s.b.store().query(
        "SELECT d.issue_date, d.due_date, d.total, d.amount_paid, d.status FROM documents d "
        "JOIN contacts c ON c.id = d.contact_id WHERE d.doc_type = 'invoice' AND c.name = 'Millbank "
        "Hardware' "
        "ORDER BY d.issue_date");
    ASSERT_EQ(millbank.size(), 2u);
    EXPECT_EQ(millbank[0]["due_date"], "2026-03-26"); // I1, fourteen days
    EXPECT_EQ(Money::parse(millbank[0]["total"]), Money::parse("3018.75"));
    EXPECT_EQ(millbank[0]["status"], "paid");
    EXPECT_EQ(Money::parse(millbank[1]["total"]), Money::parse("437.00")); // I5, less the credit note
    // The invoice of 437.00 minus the credit note of 218.50 leaves 218.50, which is the amount
    // recorded as paid.
    EXPECT_EQ(Money::parse(millbank[1]["amount_paid"]), Money::parse("218.50"));
    EXPECT_EQ(s.document("quotation", "Eastbrook Builders")["due_date"], "2026-07-08");

    // Receipts carry an untaxed line of their own; every line the sample writes carries the rate.
    const Rows lines =
        s.b.store().query("SELECT DISTINCT l.tax_rate FROM document_lines l "
                          "JOIN documents d ON d.id = l.document_id WHERE d.doc_type <> 'receipt'");
    // A single distinct value proves that no line outside the receipts has a different rate.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["tax_rate"], "15");
    EXPECT_EQ(s.b.store().getMeta("sample_data_loaded"), "1");
}

TEST(SampleData, BlankRateMakesEveryLineAndItemTaxFree) {
    SampleBusiness s(dates::fromYmd(2026, 6, 17));
    // A rate made up of spaces must act as no tax at all, not as text that fails to parse.
    s.load("   ");
    EXPECT_EQ(s.b.store().query("SELECT COUNT(*) AS n FROM document_lines WHERE tax_rate <> '0'")[0]["n"], 0);
    EXPECT_EQ(s.b.store().query("SELECT COUNT(*) AS n FROM items WHERE is_taxable <> 0")[0]["n"], 0);
    // The same invoice totals 2219.50 at 15 %, so this is its net amount.
    EXPECT_EQ(Money::parse(s.document("invoice", "Stonebridge Clinic")["total"]), Money::parse("1930.00"));
}

TEST(SampleData, FourthInvoiceOfTheMonthIsDatedByTheDayOfLoading) {
    struct Case {
        Date today;
        const char* issued;
    };
    // The change falls between the 3rd and the 4th: a load on the 3rd still dates the invoice on
    // the 1st, and from the 4th it is dated on the 3rd.
    const Case cases[] = {{dates::fromYmd(2026, 6, 1), "2026-06-01"},
                          {dates::fromYmd(2026, 6, 3), "2026-06-01"},
                          {dates::fromYmd(2026, 6, 4), "2026-06-03"}};
    for (const Case& c : cases) {
        // Each case needs a fresh business, since a second load into the same one is refused.
        SampleBusiness s(c.today);
        s.load();
        EXPECT_EQ(s.document("invoice", "Stonebridge Clinic")["issue_date"], c.issued) << dates::iso(c.today);
    }
}

TEST(SampleData, JanuaryLoadReachesBackIntoThePreviousYear) {
    SampleBusiness s(dates::fromYmd(2027, 1, 20));
    s.load();
    const Rows opening = s.b.store().query(
        "SELECT DISTINCT movement_date FROM stock_movements WHERE movement_type = 'opening'");
    // One distinct date means that the opening movements all share it. Five months back from
    // January 2027 is August 2026, the same step that SampleDates is tested on above.
    ASSERT_EQ(opening.size(), 1u);
    EXPECT_EQ(opening[0]["movement_date"], "2026-08-02");
    const Rows runs = s.b.store().query("SELECT period_start, period_end, pay_date, status FROM pay_runs "
                                        "WHERE deleted_at IS NULL ORDER BY period_start");
    // The two runs cover the previous month and the current one, so in January the first belongs
    // to the old year.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0]["period_start"], "2026-12-01");
    EXPECT_EQ(runs[0]["period_end"], "2026-12-31");
    EXPECT_EQ(runs[1]["period_end"], "2027-01-31");
    // ISO dates sort as text in calendar order, so MIN finds the earliest rent entry, four months
    // before the load.
    EXPECT_EQ(s.b.store().query(
                  "SELECT MIN(entry_date) AS d FROM journal_entries WHERE memo = 'Shop rent'")[0]["d"],
              "2026-09-01");
}

TEST(SampleData, PayRunsFollowTheSeededRates) {
    SampleBusiness s(dates::fromYmd(2026, 6, 17));
    s.load();
    const Rows runs =
        s.b.store().query("SELECT * FROM pay_runs WHERE deleted_at IS NULL ORDER BY period_start");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0]["status"], "paid");
    EXPECT_EQ(runs[1]["status"], "calculated");

    // Monthly pay above the ENPF ceiling of 3700 pays 5 % of it each side; PAYE is the yearly
    // tax on the seeded bands less the rebate of 8200, over twelve.
    const std::map<std::string, std::string> paye{
        {"EMP-0001", "3075.00"}, {"EMP-0002", "816.67"}, {"EMP-0003", "1650.00"}};
    // For EMP-0002, 816.67 a month is 9800 a year after the rebate, so 18000 before it, which is
    // 20 % of 90000 and stays inside the lowest band. Both runs must give the same figures, as the
    // pay does not change between the months.
    for (const Row& run : runs) {
        const Rows slips = s.payroll.payslips(run["id"]);
        ASSERT_EQ(slips.size(), 3u);
        for (const Row& slip : slips) {
            // at() throws for an employee number that is not in the map, so an unexpected slip
            // fails the test.
            EXPECT_EQ(Money::parse(slip["paye"]), Money::parse(paye.at(slip["employee_no"])))
                << slip["employee_no"];
            EXPECT_EQ(Money::parse(slip["enpf_employee"]), Money::parse("185.00"));
            EXPECT_EQ(Money::parse(slip["enpf_employer"]), Money::parse("185.00"));
        }
        // The run totals are the sums of the slips: 3075.00 + 816.67 + 1650.00 is 5541.67, and
        // three times 185.00 is 555.00.
        EXPECT_EQ(Money::parse(run["total_paye"]), Money::parse("5541.67"));
        EXPECT_EQ(Money::parse(run["total_enpf_employee"]), Money::parse("555.00"));
    }
    EXPECT_EQ(s.b.store().query("SELECT COUNT(*) AS n FROM journal_entries WHERE source_id = ?",
                                {runs[0]["id"]})[0]["n"],
              2); // the payroll entry and the salary payment
    const Rows remittances = s.b.store().query("SELECT kind, status, amount_due FROM statutory_remittances "
                                               "WHERE deleted_at IS NULL ORDER BY kind");
    ASSERT_EQ(remittances.size(), 2u);
    EXPECT_EQ(remittances[0]["kind"], "enpf");
    // Employee and employer shares are owed together, 555.00 + 555.00. Both remittances equal the
    // amount of one run although two exist.
    EXPECT_EQ(Money::parse(remittances[0]["amount_due"]), Money::parse("1110.00"));
    EXPECT_EQ(remittances[1]["kind"], "paye");
    EXPECT_EQ(Money::parse(remittances[1]["amount_due"]), Money::parse("5541.67"));
    for (const Row& remittance : remittances)
        EXPECT_EQ(remittance["status"], "pending");
}

TEST(SampleData, LoadsOnlyOnce) {
    SampleBusiness s(dates::fromYmd(2026, 6, 17));
    s.load();
    // Taken after the first load, so that any row added by the refused second one would show.
    const std::int64_t documents = s.count("documents"), entries = s.count("journal_entries"),
                       contactRows = s.count("contacts");
    // A new service object has to see the earlier load, so the answer cannot rest on a flag kept
    // in the first object.
    SampleDataService again = s.sample();
    EXPECT_TRUE(again.alreadyLoaded());
    // The message is part of what is checked, so the exception is caught by hand. EXPECT_STREQ
    // compares the characters, where EXPECT_EQ on two C strings would compare pointers.
    try {
        awaitTask(again.load());
        FAIL() << "a second load went through";
    } catch (const FernhollowException& e) {
        EXPECT_STREQ(e.what(), "Sample data is already in this business. It is only loaded once, so your own "
                               "records are not duplicated.");
    }
    EXPECT_EQ(s.count("documents"), documents);
    EXPECT_EQ(s.count("journal_entries"), entries);
    EXPECT_EQ(s.count("contacts"), contactRows);
}

TEST(SampleData, KeyAlreadySetRefusesBeforeWritingAnything) {
    SampleBusiness s(dates::fromYmd(2026, 6, 17));
    // The key is set while the business holds no sample rows, which shows that the key alone is
    // enough to refuse a load.
    s.b.store().setMeta("sample_data_loaded", "1");
    SampleDataService service = s.sample();
    EXPECT_THROW(awaitTask(service.load()), FernhollowException);
    // Zero rows here mean that the check runs before the first write, not after a partial load.
    EXPECT_EQ(s.count("contacts"), 0);
    EXPECT_EQ(s.count("bank_accounts"), 0);
    EXPECT_EQ(s.count("items"), 0);
}

} // namespace
