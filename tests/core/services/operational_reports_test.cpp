/*
 * Checks the reports used in daily work: aging of open documents, tax for a period, the ledger of
 * one account and budget against actual. Each group has a fixture that writes documents, journal
 * entries or budget lines into the temporary store, and the tests then read the report and compare
 * its figures. The tax tests also void documents and look at the periods before and after the
 * reversal. The ledger tests read the same account twice, whole through the report service and
 * page by page through LedgerQuery, and expect the same lines and balances.
 */
#include "core/services/report_service.h"

#include "core/services/books_fixture.h"
#include "core/services/ledger_query.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

using testing::ElementsAre;

// Turns the amounts into text so that a failed match prints readable figures in bucket order.
std::vector<std::string> bucketsOf(const AgingRow& row) {
    std::vector<std::string> texts;
    for (const Money& amount : row.buckets)
        texts.push_back(amount.toString());
    return texts;
}

// Returns a reference into the given vector, which must outlive it. An empty contactId matches
// only the row without a contact, and a missing row throws, so the test fails there instead of
// comparing the wrong figures.
const AgingRow& rowOf(const std::vector<AgingRow>& rows, const std::optional<std::string>& contactId) {
    for (const auto& row : rows)
        if (row.contactId == contactId)
            return row;
    throw std::logic_error("no aging row for the contact");
}

class AgingTest : public BooksFixture {};

// The report day is the last day of June. The due dates sit on the bucket edges: 0 days late or
// not yet due goes to the first bucket, 1 to 30 days to the second, 31 to 60 to the third, 61 to
// 90 to the fourth and 91 or more to the last.
TEST_F(AgingTest, OpenAmountsFallIntoBucketsByDaysPastDue) {
    const std::string zeta = contact("Zeta Traders");
    // Two contacts whose names differ only in case must keep separate rows, so rows are grouped by
    // id and not by name.
    const std::string alphaLower = contact("alpha stores");
    const std::string alphaUpper = contact("Alpha Stores");
    document("invoice", "sent", zeta, "2026-06-01", "2026-06-30", "100.00");
    document("invoice", "sent", zeta, "2026-06-01", "2026-07-10", "50.00");
    // The last two amounts are the total and what has been paid, so 30.00 is open here. It is
    // exactly 30 days late, the upper edge of the second bucket.
    document("invoice", "partial", zeta, "2026-05-01", "2026-05-31", "45.00", "15.00");
    document("invoice", "sent", alphaLower, "2026-05-01", "2026-05-30", "31.00");
    document("debit_note", "sent", alphaLower, "2026-04-01", "2026-05-01", "60.00");
    document("invoice", "sent", alphaLower, "2026-03-01", "2026-04-01", "90.00");
    document("invoice", "sent", alphaLower, "2026-03-01", "2026-03-31", "91.00");
    // With no due date the age counts from the issue date: one day late, with 25.00 - 15.00 =
    // 10.00 open.
    document("invoice", "partial", alphaUpper, "2026-06-29", nullptr, "25.00", "15.00");
    document("invoice", "sent", std::nullopt, "2026-05-01", "2026-06-01", "70.00");
    // An id that matches no contact still gets a row of its own, apart from the documents that
    // have no contact at all.
    document("invoice", "sent", std::string("no-such-contact"), "2026-05-01", "2026-06-01", "5.00");
    // None of these is open on 2026-06-30.
    document("invoice", "sent", zeta, "2026-07-01", "2026-07-01", "400.00");
    document("invoice", "paid", zeta, "2026-05-01", "2026-05-01", "400.00", "400.00");
    // The status says partial but nothing is left to pay, so the open amount decides and not the
    // status alone.
    document("invoice", "partial", zeta, "2026-05-01", "2026-05-01", "400.00", "400.00");
    document("invoice", "draft", zeta, "2026-05-01", "2026-05-01", "400.00");
    document("invoice", "void", zeta, "2026-05-01", "2026-05-01", "400.00");
    document("credit_note", "sent", zeta, "2026-05-01", "2026-05-01", "400.00");
    document("bill", "sent", zeta, "2026-05-01", "2026-05-01", "400.00");
    temp.store().softDelete("documents",
                            document("invoice", "sent", zeta, "2026-05-01", nullptr, "400.00")["id"]);

    const auto rows = reports.aging(d("2026-06-30"), true);
    ASSERT_EQ(rows.size(), 5u);
    // The names are equal apart from case, so either may come first. Both still sort before "No
    // contact" and "Zeta Traders".
    EXPECT_THAT((std::vector{rows[0].contactId, rows[1].contactId}),
                testing::UnorderedElementsAre(alphaLower, alphaUpper));
    EXPECT_EQ(rows[2].contactName, "No contact");
    EXPECT_EQ(rows[3].contactName, "No contact");
    EXPECT_EQ(rows[4].contactName, "Zeta Traders");

    EXPECT_THAT(bucketsOf(rowOf(rows, zeta)), ElementsAre("150.00", "30.00", "0.00", "0.00", "0.00"));
    // 31.00 at 31 days and 60.00 at 60 days share the third bucket, 90.00 at 90 days is in the
    // fourth and 91.00 at 91 days in the last.
    EXPECT_THAT(bucketsOf(rowOf(rows, alphaLower)), ElementsAre("0.00", "0.00", "91.00", "90.00", "91.00"));
    EXPECT_THAT(bucketsOf(rowOf(rows, alphaUpper)), ElementsAre("0.00", "10.00", "0.00", "0.00", "0.00"));
    EXPECT_THAT(bucketsOf(rowOf(rows, std::nullopt)), ElementsAre("0.00", "70.00", "0.00", "0.00", "0.00"));
    EXPECT_EQ(rowOf(rows, std::string("no-such-contact")).contactName, "No contact");
    EXPECT_EQ(rowOf(rows, alphaLower).total(), m("272.00"));
}

TEST_F(AgingTest, PayablesAgeOnlyBills) {
    const std::string supplier = contact("Mbabane Wholesale", "supplier");
    document("bill", "sent", supplier, "2026-06-01", "2026-06-20", "460.00");
    document("invoice", "sent", supplier, "2026-06-01", "2026-06-20", "1.00");
    const auto rows = reports.aging(d("2026-06-30"), false);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].contactName, "Mbabane Wholesale");
    EXPECT_THAT(bucketsOf(rows[0]), ElementsAre("0.00", "460.00", "0.00", "0.00", "0.00"));
    // The bill was issued in June, so at the end of May it is not owed yet.
    EXPECT_TRUE(reports.aging(d("2026-05-31"), false).empty());
}

class TaxReportTest : public BooksFixture {
protected:
    // A posted document with its ledger entry; the tax sign follows the lines.
    std::string postedDocument(const char* type, const char* status, const char* date, const char* subtotal,
                               std::vector<std::pair<const char*, const char*>> lines) {
        // The entry and the document are saved apart and then linked through journal_entry_id, the
        // link by which voidDocument finds the document again. The entry id is returned because
        // voiding starts from it.
        const Row entry = post(date, std::move(lines), "document");
        const Row doc = document(type, status, std::nullopt, date, nullptr, "0.00", "0.00", subtotal);
        temp.store().save("documents", {{"id", doc["id"]}, {"journal_entry_id", entry["id"]}});
        return entry["id"];
    }

    // Sets the document to void and then reverses its entry, so the original lines stay in the
    // journal and a second entry undoes them. The at(0) throws if no document is linked to the
    // entry.
    void voidDocument(const std::string& entryId) {
        const Rows docs =
            temp.store().list("documents", {.where = "journal_entry_id = ?", .args = {entryId}});
        temp.store().save("documents", {{"id", docs.at(0)["id"]}, {"status", "void"}});
        journal.reverse(entryId, "Voided");
    }
};

TEST_F(TaxReportTest, SalesPurchasesAndTaxOfDocumentsInThePeriod) {
    postedDocument("invoice", "sent", "2026-04-10", "1000.00",
                   {{"1100", "1150.00"}, {"4000", "-1000.00"}, {"2100", "-150.00"}});
    // A credit note lowers sales by its subtotal, but its tax is a debit on 2100 and so counts as
    // input tax, not as less output tax.
    postedDocument("credit_note", "sent", "2026-05-01", "100.00",
                   {{"4000", "100.00"}, {"2100", "15.00"}, {"1100", "-115.00"}});
    postedDocument("debit_note", "paid", "2026-06-30", "50.00",
                   {{"1100", "57.50"}, {"4000", "-50.00"}, {"2100", "-7.50"}});
    postedDocument("bill", "partial", "2026-04-01", "400.00",
                   {{"1200", "400.00"}, {"2100", "60.00"}, {"2000", "-460.00"}});
    // One day after the period ends, while the bill above and the debit note fall on its first and
    // last day and do count.
    postedDocument("invoice", "sent", "2026-07-01", "300.00",
                   {{"1100", "345.00"}, {"4000", "-300.00"}, {"2100", "-45.00"}});
    // This line and the next move the tax account without a sales or purchase document behind
    // them, so neither may reach the tax figures.
    post("2026-05-15", {{"2100", "20.00"}, {"1010", "-20.00"}});
    post("2026-05-16", {{"1010", "33.00"}, {"2100", "-33.00"}}, "payment");
    // A draft, a quotation and a void invoice without a ledger entry: 999.00 would stand out in
    // the sales if one of them were counted.
    document("invoice", "draft", std::nullopt, "2026-05-01", nullptr, "0.00", "0.00", "999.00");
    document("quotation", "sent", std::nullopt, "2026-05-01", nullptr, "0.00", "0.00", "999.00");
    document("invoice", "void", std::nullopt, "2026-05-01", nullptr, "0.00", "0.00", "999.00");

    const TaxReport report = reports.taxReport(d("2026-04-01"), d("2026-06-30"));
    // 1000.00 - 100.00 + 50.00.
    EXPECT_EQ(report.sales, m("950.00"));
    EXPECT_EQ(report.purchases, m("400.00"));
    // Output tax is 150.00 + 7.50. Input tax is 15.00 from the credit note plus 60.00 from the
    // bill, which leaves 82.50 to pay.
    EXPECT_EQ(report.outputTax, m("157.50"));
    EXPECT_EQ(report.inputTax, m("75.00"));
    EXPECT_EQ(report.netPayable(), m("82.50"));

    const TaxReport empty = reports.taxReport(d("2025-01-01"), d("2025-12-31"));
    EXPECT_TRUE(empty.sales.isZero() && empty.purchases.isZero() && empty.netPayable().isZero());
}

TEST_F(TaxReportTest, VoidedInvoiceAndBillLeaveTheReportAsBeforeTheyWerePosted) {
    // The reversals are dated today, so the period reaches today to include them.
    const Date today = dates::today();
    const std::string weekAgo = dates::iso(dates::addDays(today, -7));
    const Date from = dates::addDays(today, -30);
    // These two documents stay valid, so the later comparison runs against figures that are not
    // zero: 150.00 of output tax and 60.00 of input tax.
    postedDocument("invoice", "sent", weekAgo.c_str(), "1000.00",
                   {{"1100", "1150.00"}, {"4000", "-1000.00"}, {"2100", "-150.00"}});
    postedDocument("bill", "sent", weekAgo.c_str(), "400.00",
                   {{"1200", "400.00"}, {"2100", "60.00"}, {"2000", "-460.00"}});
    const TaxReport before = reports.taxReport(from, today);

    const std::string invoice = postedDocument("invoice", "sent", weekAgo.c_str(), "200.00",
                                               {{"1100", "230.00"}, {"4000", "-200.00"}, {"2100", "-30.00"}});
    const std::string bill = postedDocument("bill", "sent", weekAgo.c_str(), "300.00",
                                            {{"1200", "300.00"}, {"2100", "45.00"}, {"2000", "-345.00"}});
    // Shows that the second invoice was counted, 150.00 + 30.00. Without this check the test would
    // also pass if it had never reached the report.
    EXPECT_EQ(reports.taxReport(from, today).outputTax, m("180.00"));
    voidDocument(invoice);
    voidDocument(bill);

    const TaxReport after = reports.taxReport(from, today);
    EXPECT_EQ(after.sales, before.sales);
    EXPECT_EQ(after.purchases, before.purchases);
    EXPECT_EQ(after.outputTax, m("150.00"));
    EXPECT_EQ(after.outputTax, before.outputTax);
    // Reversing the invoice debits 2100 by 30.00. That must lower output tax and not raise input
    // tax, even though other debits on this account count as input tax.
    EXPECT_EQ(after.inputTax, before.inputTax);
}

struct VoidedDocumentCase {
    const char* type;
    const char* subtotal;
    std::vector<std::pair<const char*, const char*>> lines;
    // Sales, purchases, output tax and input tax of the period it was issued in.
    std::array<const char*, 4> filed;
};

// GoogleTest finds this by argument lookup and prints the type in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const VoidedDocumentCase& c, std::ostream* out) {
    *out << c.type;
}

class VoidedDocumentTaxTest : public TaxReportTest, public testing::WithParamInterface<VoidedDocumentCase> {
protected:
    // Same order as the filed array of the test case, so whole periods can be compared in one
    // step.
    std::array<Money, 4> figures(const Date& from, const Date& to) {
        const TaxReport report = reports.taxReport(from, to);
        return {report.sales, report.purchases, report.outputTax, report.inputTax};
    }
};

TEST_P(VoidedDocumentTaxTest, AFiledPeriodKeepsItsFiguresAndTheVoidCountsAgainstItsOwnPeriod) {
    const VoidedDocumentCase& c = GetParam();
    // The reversal is dated today; the document was issued in a period long since filed.
    const Date today = dates::today();
    // The document is 350 days old, inside the window from 400 to 300 days ago. The window of the
    // last 30 days does not touch that one, so the void and the issue can be seen apart.
    const Date filedFrom = dates::addDays(today, -400), filedTo = dates::addDays(today, -300);
    const Date voidFrom = dates::addDays(today, -30);
    const std::string issued = dates::iso(dates::addDays(today, -350));
    std::array<Money, 4> filed;
    std::transform(c.filed.begin(), c.filed.end(), filed.begin(), [](const char* text) { return m(text); });
    std::array<Money, 4> undone;
    // The reversal should show the exact opposite in its own period. For the credit note, -100.00
    // sales and 15.00 input tax become 100.00 and -15.00.
    std::transform(filed.begin(), filed.end(), undone.begin(), [](const Money& figure) { return -figure; });

    const std::string entry = postedDocument(c.type, "sent", issued.c_str(), c.subtotal, c.lines);
    ASSERT_EQ(figures(filedFrom, filedTo), filed);
    voidDocument(entry);

    // Voiding must not change a period that has already been reported.
    EXPECT_EQ(figures(filedFrom, filedTo), filed);
    EXPECT_EQ(figures(voidFrom, today), undone);
    // A range that covers both the issue and the void adds up to zero in all four figures.
    EXPECT_EQ(figures(filedFrom, today), (std::array<Money, 4>{}));
}

INSTANTIATE_TEST_SUITE_P(
    Documents, VoidedDocumentTaxTest,
    testing::Values(
        VoidedDocumentCase{"invoice", "100.00", {{"1100", "115.00"}, {"4000", "-100.00"}, {"2100", "-15.00"}},
                           {"100.00", "0.00", "15.00", "0.00"}},
        VoidedDocumentCase{"bill", "400.00", {{"1200", "400.00"}, {"2100", "60.00"}, {"2000", "-460.00"}},
                           {"0.00", "400.00", "0.00", "60.00"}},
        VoidedDocumentCase{"credit_note", "100.00", {{"4000", "100.00"}, {"2100", "15.00"}, {"1100", "-115.00"}},
                           {"-100.00", "0.00", "0.00", "15.00"}}),
    [](const testing::TestParamInfo<VoidedDocumentCase>& info) { return std::string(info.param.type); });

class AccountLedgerTest : public BooksFixture {
protected:
    // The contact ids are default member initializers, so they are set before this body runs
    // although they are declared further down.
    AccountLedgerTest() {
        line("2026-03-15", "500.00", alice);
        line("2026-03-20", "200.00", bob);
        line("2026-04-01", "100.00", alice);
        // A negative amount is a credit on receivables. The memo is empty but present, which is
        // not the same as leaving it out.
        line("2026-04-15", "-250.00", alice, "");
        reversible = line("2026-04-30", "80.00", bob, "Consulting")["id"];
        line("2026-05-01", "999.00", alice);
    }

    // One receivables line against sales; a positive amount is a debit.
    Row line(const char* date, const char* amount, const std::string& contactId,
             std::optional<std::string> memo = std::nullopt) {
        const Money value = m(amount);
        // One side is always zero, and the sales line swaps the two, so the entry balances for
        // either sign. Memo and contact go on the receivables line only.
        const Money debit = value.isNegative() ? Money() : value,
                    credit = value.isNegative() ? -value : Money();
        return journal.post(
            {d(date),
             {{ids.at("1100"), debit, credit, memo, contactId}, {ids.at("4000"), credit, debit}},
             std::string("Invoice of ") + date});
    }

    std::string alice = contact("Alice");
    std::string bob = contact("Bob");
    std::string reversible;
};

TEST_F(AccountLedgerTest, RunningBalanceFromTheOpeningBalance) {
    journal.reverse(reversible, "Entered twice");
    const LedgerReport report = reports.ledger(ids.at("1100"), d("2026-04-01"), d("2026-04-30"));
    // The two lines before April: 500.00 + 200.00.
    EXPECT_EQ(report.openingBalance, m("700.00"));
    ASSERT_EQ(report.lines.size(), 3u);
    const LedgerLine& first = report.lines[0];
    EXPECT_EQ(first.entryDate, "2026-04-01");
    EXPECT_THAT(first.entryNumber, testing::StartsWith("JE-20260401-"));
    // The line has no memo, so the description of its entry is shown. The next line has an empty
    // memo, which is kept as it is.
    EXPECT_EQ(first.memo, "Invoice of 2026-04-01");
    EXPECT_EQ(first.runningBalance, m("800.00"));
    EXPECT_EQ(report.lines[1].memo, "");
    EXPECT_EQ(report.lines[1].credit, m("250.00"));
    EXPECT_EQ(report.lines[1].runningBalance, m("550.00"));
    EXPECT_EQ(report.lines[2].memo, "Consulting");
    // 700.00 + 100.00 - 250.00 + 80.00. The entry that was reversed keeps its line in April.
    EXPECT_EQ(report.lines[2].runningBalance, m("630.00"));
    EXPECT_EQ(report.closing(), m("630.00"));
    EXPECT_EQ(report.totalDebit(), m("180.00"));
    EXPECT_EQ(report.totalCredit(), m("250.00"));

    // An income account in credit runs negative.
    EXPECT_EQ(reports.ledger(ids.at("4000"), d("2026-04-01"), d("2026-04-30")).closing(), m("-630.00"));
}

TEST_F(AccountLedgerTest, ContactFilterAppliesToOpeningAndLines) {
    const LedgerReport report = reports.ledger(ids.at("1100"), d("2026-04-01"), d("2026-04-30"), alice);
    // Only Alice's 500.00 counts before April, not Bob's 200.00. With her two April lines: 500.00
    // + 100.00 - 250.00 = 350.00.
    EXPECT_EQ(report.openingBalance, m("500.00"));
    ASSERT_EQ(report.lines.size(), 2u);
    EXPECT_EQ(report.closing(), m("350.00"));

    // A range wide enough to hold everything turns the ledger into a full statement: nothing comes
    // before it, and Bob's lines give 200.00 + 80.00.
    const LedgerReport statement = reports.ledger(ids.at("1100"), d("2000-01-01"), d("2100-01-01"), bob);
    EXPECT_TRUE(statement.openingBalance.isZero());
    EXPECT_EQ(statement.closing(), m("280.00"));
}

// What a table reads page by page adds up to the whole ledger, with or without a contact.
TEST_F(AccountLedgerTest, ReadInPartsTheLedgerIsTheWholeOne) {
    journal.reverse(reversible, "Entered twice");
    // The first round has no contact, the second filters on Alice, so the summary and the pages
    // must apply the filter alike.
    for (const std::optional<std::string>& contactId : {std::optional<std::string>(), std::optional(alice)}) {
        const LedgerReport whole = reports.ledger(ids.at("1100"), d("2026-04-01"), d("2026-04-30"), contactId);
        const LedgerQuery query(temp.store(), ids.at("1100"), d("2026-04-01"), d("2026-04-30"), contactId);
        const LedgerSummary summary = query.summary();
        EXPECT_EQ(summary.openingBalance, whole.openingBalance);
        EXPECT_EQ(summary.totalDebit, whole.totalDebit());
        EXPECT_EQ(summary.totalCredit, whole.totalCredit());
        EXPECT_EQ(summary.closing(), whole.closing());

        std::vector<LedgerLine> parts;
        // A null pointer asks for the first page, after that the last line read marks where to go
        // on. The opening balance stays that of the period on every call, and an empty page ends
        // the loop.
        for (std::vector<LedgerLine> page = query.lines(nullptr, 1, summary.openingBalance); !page.empty();
             page = query.lines(&parts.back(), 1, summary.openingBalance))
            parts.push_back(page.front());
        // Stops the test on a different count, since the loop below indexes both lists.
        ASSERT_EQ(parts.size(), whole.lines.size());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i].entryNumber, whole.lines[i].entryNumber);
            EXPECT_EQ(parts[i].runningBalance, whole.lines[i].runningBalance);
        }
    }
}

// Entries of one date made at one moment, several lines of an account on one entry, an
// account on most entries (read by walking the entries) and one on few (read from its
// own lines): pages of every size, each starting after the last line of the one before,
// make up the whole listing in its order.
TEST_F(AccountLedgerTest, PagesStartingAfterTheLastKeyMakeUpTheWholeListing) {
    // Even rounds put two receivables lines on one entry, odd rounds one receivables line and one
    // bank line. That leaves 1100 with nine lines in April and 1010 with two.
    for (int i = 0; i < 4; ++i) {
        std::vector<JournalLineDraft> lines = {{ids.at("1100"), m("10.00"), Money(), "First", alice},
                                               {ids.at("1100"), m("5.00"), Money(), "Second", bob},
                                               {ids.at("4000"), Money(), m("15.00")}};
        if (i % 2 == 1)
            lines = {{ids.at("1010"), m("7.00"), Money()}, {ids.at("1100"), Money(), m("7.00"), "Paid", alice}};
        journal.post({d("2026-04-10"), lines, "Same day"});
    }
    // Gives the entries of both days one creation time, so date and time can no longer order the
    // entries of a day and the rest of the key has to.
    temp.store().execute("UPDATE journal_entries SET created_at = '2026-04-10T08:00:00.000Z' "
                         "WHERE entry_date IN ('2026-04-01', '2026-04-10')");

    for (const char* code : {"1100", "1010"}) {
        const LedgerReport whole = reports.ledger(ids.at(code), d("2026-04-01"), d("2026-04-30"));
        ASSERT_GE(whole.lines.size(), 2u) << code;
        const LedgerQuery query(temp.store(), ids.at(code), d("2026-04-01"), d("2026-04-30"));
        // Size 1 starts a new page after every line, also between two lines of one entry. Size 100
        // takes all lines at once, so the second call must come back empty.
        for (int size : {1, 2, 3, 100}) {
            std::vector<LedgerLine> paged;
            // The pointer is taken again after each insert, because growing the vector may move
            // its lines.
            for (std::vector<LedgerLine> page = query.lines(nullptr, size, whole.openingBalance); !page.empty();
                 page = query.lines(&paged.back(), size, whole.openingBalance))
                paged.insert(paged.end(), page.begin(), page.end());
            ASSERT_EQ(paged.size(), whole.lines.size()) << code << " in pages of " << size;
            for (std::size_t i = 0; i < paged.size(); ++i) {
                // Compares line ids, since two lines of one entry share an entry number and a swap
                // between them would go unseen.
                EXPECT_EQ(paged[i].key.lineId, whole.lines[i].key.lineId) << code << " line " << i;
                // A page must go on from the balance of the line before it. Starting again at the
                // opening balance would fail from the second page on.
                EXPECT_EQ(paged[i].runningBalance, whole.lines[i].runningBalance) << code << " line " << i;
            }
        }
    }
}

TEST_F(AccountLedgerTest, PeriodWithoutLinesClosesAtTheOpeningBalance) {
    const LedgerReport report = reports.ledger(ids.at("1100"), d("2026-06-01"), d("2026-06-30"));
    EXPECT_TRUE(report.lines.empty());
    // All six receivables lines lie before June: 500.00 + 200.00 + 100.00 - 250.00 + 80.00 +
    // 999.00.
    EXPECT_EQ(report.openingBalance, m("1629.00"));
    EXPECT_EQ(report.closing(), m("1629.00"));
    EXPECT_TRUE(reports.ledger(ids.at("1010"), d("2026-06-01"), d("2026-06-30")).closing().isZero());
}

class BudgetVsActualTest : public BooksFixture {
protected:
    // The year starts in April, so month 1 of a budget line means April and month 12 means March.
    BudgetVsActualTest() {
        const std::string year = temp.store().save(
            "fiscal_years",
            {{"name", "FY 2025/2026"}, {"start_date", "2025-04-01"}, {"end_date", "2026-03-31"}})["id"];
        budget = temp.store().save("budgets", {{"name", "Plan"}, {"fiscal_year_id", year}})["id"];
    }

    // Writes straight to the store without checking the account or the month, which lets the test
    // below save lines that the report has to ignore.
    void line(const std::string& accountId, int month, const char* amount) {
        temp.store().save(
            "budget_lines",
            {{"budget_id", budget}, {"account_id", accountId}, {"month", month}, {"amount", amount}});
    }

    std::string budget;
};

TEST_F(BudgetVsActualTest, TwelveMonthsFromTheFiscalYearStart) {
    line(ids.at("6900"), 1, "500.00");
    line(ids.at("4000"), 1, "1000.00");
    line(ids.at("4000"), 12, "1200.00");
    // A second line for the same account and month. The later one replaces the 500.00, so the
    // budget is 600.00 and not 1100.00.
    line(ids.at("6900"), 1, "600.00");
    // Months 0 and 13 lie outside the year and must not spill into the first or last month or into
    // the total.
    line(ids.at("6900"), 0, "7.00");
    line(ids.at("6900"), 13, "7.00");
    // A budget of zero still earns the account a row, while the unknown account below gets none.
    line(ids.at("4100"), 3, "0.00");
    line("no-such-account", 1, "5.00");
    post("2025-04-30", {{"1010", "800.00"}, {"4000", "-800.00"}});
    post("2025-04-01", {{"6900", "450.00"}, {"1010", "-450.00"}});
    post("2025-05-01", {{"6900", "100.00"}, {"1010", "-100.00"}});
    post("2026-03-31", {{"1010", "1300.00"}, {"4000", "-1300.00"}});
    // Counted as actual, this closing entry would bring both accounts to zero for the year, so the
    // report must leave it out.
    post("2026-03-31", {{"4000", "2100.00"}, {"6900", "-550.00"}, {"3900", "-1550.00"}}, "closing");
    post("2026-04-01", {{"1010", "99.00"}, {"4000", "-99.00"}});

    const auto rows = reports.budgetVsActual(budget);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].code, "4000");
    EXPECT_EQ(rows[0].name, "Sales");
    EXPECT_EQ(rows[0].type, "income");
    EXPECT_EQ(rows[0].budget[0], m("1000.00"));
    EXPECT_EQ(rows[0].budget[11], m("1200.00"));
    EXPECT_EQ(rows[0].actual[0], m("800.00"));
    // March holds the 1300.00 sale without the closing entry, and the 99.00 posted a day later
    // belongs to the next year. Index 0 is month 1 and index 11 is month 12.
    EXPECT_EQ(rows[0].actual[11], m("1300.00"));
    EXPECT_EQ(rows[0].actualTotal(), m("2100.00"));
    EXPECT_EQ(rows[0].budgetTotal(), m("2200.00"));

    EXPECT_EQ(rows[1].code, "4100");
    EXPECT_TRUE(rows[1].budgetTotal().isZero() && rows[1].actualTotal().isZero());

    EXPECT_EQ(rows[2].code, "6900");
    EXPECT_EQ(rows[2].budget[0], m("600.00"));
    EXPECT_EQ(rows[2].budgetTotal(), m("600.00"));
    EXPECT_EQ(rows[2].actual[0], m("450.00"));
    EXPECT_EQ(rows[2].actual[1], m("100.00"));
    EXPECT_EQ(rows[2].actualTotal(), m("550.00"));
}

TEST_F(BudgetVsActualTest, MissingBudgetOrYearGivesNoRows) {
    line(ids.at("4000"), 1, "1000.00");
    EXPECT_TRUE(reports.budgetVsActual("no-such-budget").empty());
    // The budget itself stays and still names its year, but without that year the months have no
    // dates to stand for.
    temp.store().softDelete(
        "fiscal_years", temp.store().find("budgets", budget).value()["fiscal_year_id"].get<std::string>());
    EXPECT_TRUE(reports.budgetVsActual(budget).empty());
}

} // namespace
