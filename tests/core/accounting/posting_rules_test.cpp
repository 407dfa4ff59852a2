/*
 * Checks the journal entry drafts that the posting rules build for invoices, credit notes, bills,
 * payments and payroll. The tests build the rules from a small chart of account codes and ids,
 * feed them source documents and compare the drafts line by line, in order, by account, amounts
 * and contact. The comparing helper also requires the draft's own validation to find nothing
 * wrong.
 */
#include "core/accounting/posting_rules.h"
#include "core/utils/app_exception.h"

#include <gtest/gtest.h>

namespace {

// An empty contact means that the line must carry none, not that it goes unchecked.
struct Expected {
    std::string account;
    const char* debit;
    const char* credit;
    std::optional<std::string> contact;
};

void expectLines(const JournalEntryDraft& draft, const std::vector<Expected>& expected) {
    // Stops the helper on a different count, so the loop cannot index past the shorter list.
    ASSERT_EQ(draft.lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(draft.lines[i].accountId, expected[i].account) << "line " << i + 1;
        EXPECT_EQ(draft.lines[i].debit, Money::parse(expected[i].debit)) << "line " << i + 1;
        EXPECT_EQ(draft.lines[i].credit, Money::parse(expected[i].credit)) << "line " << i + 1;
        EXPECT_EQ(draft.lines[i].contactId, expected[i].contact) << "line " << i + 1;
    }
    EXPECT_TRUE(draft.validate().empty());
}

// The id differs from the code, so a rule that put the bare code on a line would fail. Accounts
// such as A, bank or id2210 are not in the map; the documents name them directly.
std::map<std::string, std::string> chart() {
    std::map<std::string, std::string> ids;
    for (const char* code : {"1100", "1200", "2000", "2100", "2110", "2120", "2200", "5000", "6000", "6010"})
        ids[code] = std::string("id") + code;
    return ids;
}

Money m(const char* text) {
    return Money::parse(text);
}

// The last two amounts are the cost and the tax. Swapped, they would still balance but bill the
// customer 230.00 instead of 172.50.
SalesDocumentPosting invoice(bool creditNote) {
    return {"cust",
            dates::fromYmd(2026, 3, 1),
            "doc-1",
            creditNote,
            std::nullopt,
            "INV-00007",
            {{"A", m("100.00")}, {"B", m("50.00")}},
            m("80.00"),
            m("22.50")};
}

TEST(PostingRulesTest, SalesDocumentsAndCreditNotesMirrorEachOther) {
    const PostingRules rules(chart());
    const auto sale = rules.salesDocument(invoice(false));
    // The customer owes 100.00 + 50.00 + 22.50 = 172.50; the cost of 80.00 moves between 1200 and
    // 5000 and stays out of that sum.
    expectLines(sale, {{"id1100", "172.50", "0", "cust"},
                       {"A", "0", "100.00", {}},
                       {"B", "0", "50.00", {}},
                       {"id2100", "0", "22.50", {}},
                       {"id5000", "80.00", "0", {}},
                       {"id1200", "0", "80.00", {}}});
    EXPECT_EQ(sale.memo, "Invoice INV-00007");
    EXPECT_EQ(sale.sourceType, "document");
    EXPECT_EQ(sale.sourceId, "doc-1");

    const auto credit = rules.salesDocument(invoice(true));
    expectLines(credit, {{"id1100", "0", "172.50", "cust"},
                         {"A", "100.00", "0", {}},
                         {"B", "50.00", "0", {}},
                         {"id2100", "22.50", "0", {}},
                         {"id1200", "80.00", "0", {}},
                         {"id5000", "0", "80.00", {}}});
    EXPECT_EQ(credit.memo, "Credit note INV-00007");

    SalesDocumentPosting plain = invoice(false);
    // Zero amounts make no line: of C, the tax and the cost pair nothing is left, so the customer,
    // A and B remain.
    plain.revenue.push_back({"C", Money()});
    plain.tax = Money();
    plain.cost = Money();
    plain.memo = "Debit note DN-1";
    const auto simple = rules.salesDocument(plain);
    EXPECT_EQ(simple.lines.size(), 3u);
    EXPECT_EQ(simple.lines[0].debit, m("150.00"));
    EXPECT_EQ(simple.memo, "Debit note DN-1");
}

TEST(PostingRulesTest, MissingTaxAccountMattersOnlyWithTax) {
    auto ids = chart();
    ids.erase("2100");
    // Building the rules with a gap in the chart is allowed; the missing code is reported when a
    // document needs it.
    const PostingRules rules(ids);
    SalesDocumentPosting untaxed = invoice(false);
    untaxed.tax = Money();
    EXPECT_NO_THROW(rules.salesDocument(untaxed));
    try {
        rules.salesDocument(invoice(false));
        FAIL();
    } catch (const StateError& e) {
        EXPECT_STREQ(e.what(), "Account 2100 is missing from the chart of accounts.");
    }
}

TEST(PostingRulesTest, BillsAndPayments) {
    const PostingRules rules(chart());
    const auto bill = rules.billDocument({"supp",
                                          dates::fromYmd(2026, 3, 2),
                                          {{"E1", m("300.00")}, {"E2", m("0.00")}},
                                          "bill-1",
                                          "B-9",
                                          m("45.00")});
    // 300.00 + 45.00 = 345.00 is owed to the supplier, and E2 at 0.00 gives no line.
    expectLines(bill,
                {{"E1", "300.00", "0", {}}, {"id2100", "45.00", "0", {}}, {"id2000", "0", "345.00", "supp"}});
    EXPECT_EQ(bill.memo, "Bill B-9");

    const auto received =
        rules.customerPayment({m("10.00"), "cust", dates::fromYmd(2026, 3, 3), "bank", "pay-1", ""});
    expectLines(received, {{"bank", "10.00", "0", {}}, {"id1100", "0", "10.00", "cust"}});
    EXPECT_EQ(received.memo, "Payment received - ");
    EXPECT_EQ(received.sourceType, "payment");
    EXPECT_EQ(
        rules.customerPayment({m("1"), "c", dates::fromYmd(2026, 3, 3), "bank", "p", std::nullopt}).memo,
        "Payment received");

    const auto paid = rules.supplierPayment({m("5.00"), "supp", dates::fromYmd(2026, 3, 4), "cash", "pay-2"});
    expectLines(paid, {{"id2000", "5.00", "0", "supp"}, {"cash", "0", "5.00", {}}});
    EXPECT_EQ(paid.memo, "Payment to supplier");
}

TEST(PostingRulesTest, PayrollSplitsGrossIntoLiabilities) {
    const PostingRules rules(chart());
    const auto run =
        rules.payroll({dates::fromYmd(2026, 3, 25), m("500.00"), m("500.00"), m("10000.00"),
                       "Payroll 2026-03-01 to 2026-03-31", Money(), "id2210", "run-1", m("1200.00")});
    // The two 500.00 shares meet on 2120 as 1000.00, but only one of them comes off the pay:
    // 10000.00 - 1200.00 - 500.00 = 8300.00. The other is the extra debit on 6010, which brings
    // both sides to 10500.00.
    expectLines(run, {{"id6000", "10000.00", "0", {}},
                      {"id6010", "500.00", "0", {}},
                      {"id2110", "0", "1200.00", {}},
                      {"id2120", "0", "1000.00", {}},
                      {"id2200", "0", "8300.00", {}}});
    EXPECT_EQ(run.sourceType, "payroll");

    // Deductions go to the account named in the document and lower the pay: 1000.00 - 100.00 =
    // 900.00.
    const auto withDeductions = rules.payroll({dates::fromYmd(2026, 3, 25), Money(), Money(), m("1000.00"),
                                               "P", m("100.00"), "id2210", "run-2", Money()});
    expectLines(
        withDeductions,
        {{"id6000", "1000.00", "0", {}}, {"id2210", "0", "100.00", {}}, {"id2200", "0", "900.00", {}}});
}

} // namespace
