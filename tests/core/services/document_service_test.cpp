/*
 * Drives DocumentService through the life of quotations, invoices, bills, credit notes and
 * payments, and checks the rows, journal entries and stock they leave behind. The fixture's short
 * wrappers wait for the service's asynchronous tasks, so a test reads as a plain sequence of
 * steps. Inputs go in through draft, post, postNew and pay, and results are read back from the
 * store, the ledger and the stock service, which share one set of books. Much of the checking
 * concerns refusals: the exact message, and that no number, row or stock movement was used up. The
 * later tests follow the value of stock through voids, where the average cost and the ledger must
 * move together.
 */
#include "core/accounting/ledger_repository.h"
#include "core/accounting/stock_exception.h"
#include "core/accounting/unbalanced_entry_exception.h"
#include "core/services/document_exception.h"
#include "core/utils/format_exception.h"

#include "support/failure_message.h"
#include "support/business_fixture.h"

#include "support/await_task.h"

#include <QCoroTask>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <regex>

namespace {

// Expected amounts are written as text and parsed, which keeps binary floating point out of the
// comparisons. Thousands separators are accepted, as the limit tests need.
Money m(const char* text) {
    return Money::parse(text);
}
Qty q(const char* text) {
    return Qty::parse(text);
}

// GoogleTest builds a new fixture object for each test. That is why number sequences start again
// at 00001 and counts over whole tables can be exact.
class DocumentServiceTest : public ::testing::Test {
protected:
    // The rate defaults to "0", so a test that does not care about tax gets totals equal to
    // quantity times price.
    DocLineInput line(const char* description, const char* quantity, const char* price,
                      const char* rate = "0", std::optional<std::string> item = std::nullopt) {
        return {std::move(item), std::nullopt, description, q(quantity), m(price), rate};
    }

    // A document of the fixture's customer (or, for a bill, supplier) dated today.
    DocumentInput input(const std::string& type, std::vector<DocLineInput> lines, bool withContact = true) {
        // With withContact false the contact stays unset, which is how the missing customer and
        // supplier rules are reached.
        DocumentInput doc;
        doc.docType = type;
        if (withContact)
            doc.contactId = type == "bill" ? supplier : customer;
        doc.issueDate = dates::today();
        doc.lines = std::move(lines);
        return doc;
    }

    // The inputs are taken by value, so a test can keep its own copy, change a field and send it
    // again.
    Row draft(DocumentInput doc) { return awaitTask(documents().saveDraft(std::move(doc))); }
    Row post(const std::string& id) { return awaitTask(documents().post(id)); }
    Row postNew(DocumentInput doc) { return awaitTask(documents().saveAndPost(std::move(doc))); }
    Row pay(PaymentInput payment) { return awaitTask(documents().recordPayment(std::move(payment))); }
    void voidDoc(const std::string& id) { awaitTask(documents().voidDocument(id)); }
    void voidPay(const std::string& id) { awaitTask(documents().voidPayment(id)); }

    // Money coming in from the customer; the true is the direction flag, and a payment out passes
    // false there. With no allocations the whole amount stays on account.
    PaymentInput received(const char* amount, PaymentAllocations allocations = {}) {
        return {business.accountId("1010"),
                std::move(allocations),
                m(amount),
                customer,
                true,
                dates::today(),
                "eft",
                std::nullopt,
                std::nullopt};
    }

    // The lookup is dereferenced unchecked, so the row must still be stored.
    Row reload(const Row& row) { return *store().find("documents", row["id"], true); }
    Qty onHand(const std::string& item) { return business.stock.onHand(item); }
    DocumentService& documents() { return business.documents; }
    LocalStore& store() { return business.store(); }

    // The quantity is compared as text: exactly "0" skips the opening stock, and the cost is then
    // ignored. Any other quantity is booked at the given cost before the id is returned.
    std::string trackedItem(const char* cost, const char* openingQty) {
        const Row item = store().save("items", {{"name", "Tea"}, {"kind", "product"}, {"track_stock", 1}});
        if (std::string(openingQty) != "0")
            business.stock.openingStock(item["id"], q(openingQty), m(cost), dates::today());
        return item["id"];
    }

    // Must stay above customer and supplier: members are initialised in declaration order, and
    // both are created through it.
    BusinessFixture business;
    std::string customer = business.contact("customer", "Acme");
    std::string supplier = business.contact("supplier", "Supplies Ltd");
};

TEST_F(DocumentServiceTest, TotalsTaxEachLineThenSum) {
    // 2.5 x 3.33 = 8.325 rounds to 8.33, and 15% of that is 1.2495, rounded to 1.25. Two such
    // lines give 16.66, where rounding only the sum would give 16.65. Totals must therefore add
    // the rounded line figures, or the header would not match its lines.
    const DocLineInput l = line("Widget", "2.5", "3.33", "15");
    EXPECT_EQ(l.amount(), m("8.33"));
    EXPECT_EQ(l.tax(), m("1.25"));
    const DocTotals totals = DocumentService::compute({l, l});
    EXPECT_EQ(totals.subtotal, m("16.66"));
    EXPECT_EQ(totals.taxTotal, m("2.50"));
    EXPECT_EQ(totals.total(), m("19.16"));

    const Row saved = draft(input("invoice", {l}));
    const Rows lines = documents().lines(saved["id"]);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["line_total"], "8.33");
    EXPECT_EQ(lines[0]["tax_amount"], "1.25");
    EXPECT_EQ(lines[0]["quantity"], "2.5");
    EXPECT_EQ(saved["total"], "9.58");
    // An invoice draft has a provisional number, DRAFT- and six hexadecimal digits; the real
    // sequence is used at posting.
    EXPECT_TRUE(std::regex_match(saved["number"].get<std::string>(), std::regex("DRAFT-[0-9A-F]{6}")));
}

TEST_F(DocumentServiceTest, ValidationNamesTheFirstFault) {
    const auto refusal = [&](DocumentInput doc) {
        return messageOf<DocumentException>([&] { draft(std::move(doc)); });
    };
    EXPECT_EQ(refusal(input("quotation", {})), "Add at least one line.");
    EXPECT_EQ(refusal(input("invoice", {line("a", "1", "1"), line("b", "0", "1"), line("c", "1", "-1")})),
              "Line 2: quantity must be more than zero.");
    // A description of blanks counts as missing when no product is chosen either.
    EXPECT_EQ(refusal(input("invoice", {line("  ", "1", "1")})),
              "Line 1: add a description or choose a product.");
    EXPECT_EQ(refusal(input("invoice", {line("c", "1", "-1")})), "Line 1: the price cannot be negative.");
    // A bill needs its supplier even as a draft, whereas the invoice below can be saved without a
    // customer and is refused when it is posted.
    EXPECT_EQ(refusal(input("bill", {line("a", "1", "1")}, false)), "Choose a supplier.");

    const Row noCustomer = draft(input("invoice", {line("a", "1", "1")}, false));
    EXPECT_EQ(messageOf<DocumentException>([&] { post(noCustomer["id"]); }), "Choose a customer.");
    EXPECT_EQ(messageOf<DocumentException>([&] { postNew(input("invoice", {line("a", "1", "1")}, false)); }),
              "Choose a customer.");
    // The one document is the draft without a customer. The refused save-and-post stored nothing,
    // so this check comes before its draft is written.
    EXPECT_EQ(store().query("SELECT COUNT(*) AS n FROM documents").at(0)["n"], 1);
}

TEST_F(DocumentServiceTest, EditingRulesForDraftsAndQuotations) {
    const Row saved =
        draft(input("invoice", {line("a", "1", "1"), line("b", "1", "1"), line("c", "1", "1")}));
    DocumentInput edit = input("invoice", {line("x", "1", "2"), line("y", "1", "3")});
    // Setting the id turns the save into an edit of that document.
    edit.id = saved["id"].get<std::string>();
    const Row edited = draft(edit);
    EXPECT_EQ(edited["number"], saved["number"]);
    EXPECT_EQ(edited["total"], "5.00");
    // An edit replaces the lines instead of matching them up: the three old ones are soft-deleted
    // and the two new ones are numbered from 1 again.
    EXPECT_EQ(
        store().query("SELECT COUNT(*) AS n FROM document_lines WHERE deleted_at IS NOT NULL").at(0)["n"], 3);
    const Rows live = documents().lines(saved["id"]);
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[1]["line_no"], 2);

    const Row quote = draft(input("quotation", {line("q", "1", "10")}));
    // A quotation takes its real number at its first save, since it is never posted like an
    // invoice.
    EXPECT_EQ(quote["number"], "QUO-00001");
    documents().setQuoteStatus(quote["id"], "sent");
    DocumentInput quoteEdit = input("quotation", {line("q", "2", "10")});
    quoteEdit.id = quote["id"].get<std::string>();
    // Editing a sent quotation must keep both its status and its number; an accepted one is closed
    // to edits.
    const Row sentEdited = draft(quoteEdit);
    EXPECT_EQ(sentEdited["status"], "sent");
    EXPECT_EQ(sentEdited["number"], "QUO-00001");
    documents().setQuoteStatus(quote["id"], "accepted");
    EXPECT_EQ(messageOf<DocumentException>([&] { draft(quoteEdit); }),
              "Only drafts and open quotations can be edited.");
    EXPECT_EQ(messageOf<DocumentException>([&] { documents().setQuoteStatus(quote["id"], "won"); }),
              "Unknown status.");

    DocumentInput ghost = input("invoice", {line("a", "1", "1")});
    // An id that names nothing is an error and does not create a document, unlike the preset id
    // tested at the end.
    ghost.id = "no-such-document";
    EXPECT_EQ(messageOf<DocumentException>([&] { draft(ghost); }), "Document not found.");

    const Row posted = postNew(input("invoice", {line("a", "1", "1")}));
    edit.id = posted["id"].get<std::string>();
    EXPECT_EQ(messageOf<DocumentException>([&] { draft(edit); }),
              "A posted document cannot be edited. Void it and create a new one.");
}

TEST_F(DocumentServiceTest, DeleteAndConvertQuotations) {
    const Row saved = draft(input("invoice", {line("a", "1", "1")}));
    documents().deleteDraft(saved["id"]);
    EXPECT_FALSE(store().find("documents", saved["id"]));
    EXPECT_TRUE(documents().lines(saved["id"]).empty());
    // Deleting a second time is harmless, so a repeated request needs no special handling by the
    // caller.
    EXPECT_NO_THROW(documents().deleteDraft(saved["id"]));

    // The old date shows which dates the conversion sets itself. The total is 3 x 100 = 300 plus
    // 45 tax, 345.00.
    DocumentInput old = input("quotation", {line("Consulting", "3", "100", "15")});
    old.issueDate = dates::fromYmd(2020, 1, 1);
    old.notes = "Thanks";
    const Row quote = draft(old);
    const Row invoice = awaitTask(documents().convertQuoteToInvoice(quote["id"]));
    EXPECT_EQ(invoice["doc_type"], "invoice");
    EXPECT_EQ(invoice["issue_date"], dates::iso(dates::today()));
    // Thirty days from today, not from the quotation's date in 2020.
    EXPECT_EQ(invoice["due_date"], dates::iso(std::chrono::sys_days(dates::today()) + std::chrono::days(30)));
    EXPECT_EQ(invoice["notes"], "Thanks");
    EXPECT_EQ(invoice["total"], "345.00");
    EXPECT_EQ(reload(quote)["status"], "accepted");
    // The lookup also checks the type: an existing invoice is reported as a quotation that was not
    // found.
    EXPECT_EQ(
        messageOf<DocumentException>([&] { awaitTask(documents().convertQuoteToInvoice(invoice["id"])); }),
        "Quotation not found.");

    const Row posted = postNew(input("invoice", {line("a", "1", "1")}));
    EXPECT_EQ(messageOf<DocumentException>([&] { documents().deleteDraft(posted["id"]); }),
              "Only drafts can be deleted. Void a posted document instead.");
}

TEST_F(DocumentServiceTest, PostingAnInvoiceWritesItsEntryStockAndNumber) {
    const std::string tea = trackedItem("4.00", "5");
    const std::string service =
        store().save("items", {{"name", "Delivery"}, {"kind", "service"}, {"track_stock", 0}})["id"];
    // Net 30 + 20 + 20 + 5 = 75 and tax 4.50 + 3.00 + 3.00 + 0 = 10.50, so the customer owes
    // 85.50. The two tea lines check that quantities of one product are added together.
    DocumentInput doc =
        input("invoice", {line("Tea", "3", "10.00", "15", tea), line("Tea again", "2", "10.00", "15", tea),
                          line("Delivery", "1", "20.00", "15", service), line("Other", "1", "5.00")});
    const Row posted = postNew(doc);
    EXPECT_EQ(posted["number"], "INV-00001");
    EXPECT_EQ(posted["status"], "sent");
    EXPECT_EQ(onHand(tea), Qty());
    // Save-and-post turns its own draft into the posted document and leaves no second row.
    EXPECT_EQ(store().query("SELECT COUNT(*) AS n FROM documents").at(0)["n"], 1);

    const Rows lines = store().query("SELECT a.code, jl.debit, jl.credit, jl.contact_id FROM journal_lines "
                                     "jl JOIN accounts a ON a.id = jl.account_id "
                                     "WHERE jl.entry_id = ? ORDER BY jl.line_no",
                                     {posted["journal_entry_id"]});
    // Products and free-text lines share 4000 (30 + 20 + 5), and the service goes to 4100. The
    // last pair moves the cost, 5 x 4.00 = 20.00, out of stock. Both sides come to 105.50. The
    // order matters, as the rows are compared by line number.
    const std::vector<std::tuple<std::string, std::string, std::string>> expected{
        {"1100", "85.50", "0.00"}, {"4000", "0.00", "55.00"}, {"4100", "0.00", "20.00"},
        {"2100", "0.00", "10.50"}, {"5000", "20.00", "0.00"}, {"1200", "0.00", "20.00"}};
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["code"], std::get<0>(expected[i])) << i;
        EXPECT_EQ(lines[i]["debit"], std::get<1>(expected[i])) << i;
        EXPECT_EQ(lines[i]["credit"], std::get<2>(expected[i])) << i;
    }
    EXPECT_EQ(lines[0]["contact_id"], customer);
    const Rows postRecords = store().query("SELECT details FROM audit_logs WHERE event = 'post'");
    ASSERT_EQ(postRecords.size(), 1u);
    EXPECT_EQ(postRecords[0]["details"], R"({"number":"INV-00001"})");

    EXPECT_EQ(messageOf<DocumentException>([&] { post(posted["id"]); }),
              "This document has already been posted.");
}

TEST_F(DocumentServiceTest, StockMustCoverAnInvoice) {
    const std::string tea = trackedItem("4.00", "4");
    // Either line alone fits the 4 on hand, but together they need 5. The check has to add up the
    // lines of a product before comparing.
    const Row saved =
        draft(input("invoice", {line("Tea", "3", "10", "0", tea), line("Tea", "2", "10", "0", tea)}));
    EXPECT_EQ(messageOf<StockException>([&] { post(saved["id"]); }),
              "Not enough stock of \"Tea\": you have 4, the invoice needs 5.");
    EXPECT_EQ(reload(saved)["status"], "draft");
    EXPECT_EQ(onHand(tea), q("4"));
    // The sequence was not touched by a refused post.
    EXPECT_EQ(postNew(input("invoice", {line("a", "1", "1")}))["number"], "INV-00001");
}

TEST_F(DocumentServiceTest, BillsBuyStockAtUnitCost) {
    const std::string tea = trackedItem("0", "0");
    const std::string rent = business.accountId("6100");
    // Net: 9.99 + 100 + 50 = 159.99. Tax: 1.50 + 15.00 + 0 = 16.50. Total: 176.49, the credit on
    // the last line.
    DocumentInput bill = input("bill", {line("Tea", "3", "3.333333", "15", tea),
                                        line("Rent", "1", "100", "15"), line("Rent extra", "1", "50", "0")});
    // A bill line can name the account it is charged to, while the tea line goes to inventory. Two
    // lines on one account become a single debit, 100 + 50 = 150.00, which is why the entry has
    // four lines and not five.
    bill.lines[1].accountId = rent;
    bill.lines[2].accountId = rent;
    const Row posted = postNew(bill);
    EXPECT_EQ(posted["number"], "BILL-00001");
    const Rows movements = business.stock.movements(tea);
    ASSERT_EQ(movements.size(), 1u);
    EXPECT_EQ(movements[0]["movement_type"], "purchase");
    // The price comes down to cents before it is multiplied: 3 x 3.33 = 9.99, not 10.00. The
    // movement and the inventory debit then agree.
    EXPECT_EQ(movements[0]["unit_cost"], "3.33");
    EXPECT_EQ(movements[0]["note"], "Bill BILL-00001");

    const Rows lines =
        store().query("SELECT a.code, jl.debit, jl.credit FROM journal_lines jl JOIN accounts a ON "
                      "a.id = jl.account_id WHERE jl.entry_id = ? ORDER BY jl.line_no",
                      {posted["journal_entry_id"]});
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["code"], "1200");
    EXPECT_EQ(lines[0]["debit"], "9.99");
    EXPECT_EQ(lines[1]["code"], "6100");
    EXPECT_EQ(lines[1]["debit"], "150.00");
    EXPECT_EQ(lines[2]["code"], "2100");
    EXPECT_EQ(lines[3]["credit"], "176.49");
}

TEST_F(DocumentServiceTest, CreditNotesApplyToTheirOwnCustomersOpenInvoice) {
    const Row invoice = postNew(input("invoice", {line("Work", "1", "200.00")}));
    // Larger than the invoice on purpose: 200 of the 300 can be applied. The credit note stays
    // "sent" with 100 unused, while the invoice becomes "paid".
    DocumentInput credit = input("credit_note", {line("Refund", "1", "300.00")});
    credit.relatedDocumentId = invoice["id"].get<std::string>();
    const Row applied = postNew(credit);
    EXPECT_EQ(applied["amount_paid"], "200.00");
    EXPECT_EQ(applied["status"], "sent");
    EXPECT_EQ(reload(invoice)["status"], "paid");
    EXPECT_EQ(reload(invoice)["amount_paid"], "200.00");

    // Against a paid invoice, or another customer's invoice, nothing is applied.
    const Row second = postNew(credit);
    // amount_paid is compared as text. A document that nothing was applied to still holds "0",
    // while one whose amount was worked out again after a void holds "0.00".
    EXPECT_EQ(second["amount_paid"], "0");
    const std::string other = business.contact("customer", "Other");
    DocumentInput othersInvoice = input("invoice", {line("Work", "1", "50.00")});
    othersInvoice.contactId = other;
    const Row foreign = postNew(othersInvoice);
    // The credit note still names the first customer, so the link to the other customer's invoice
    // is ignored. It posts without an error, just with nothing applied.
    credit.relatedDocumentId = foreign["id"].get<std::string>();
    EXPECT_EQ(postNew(credit)["amount_paid"], "0");
    EXPECT_EQ(reload(foreign)["status"], "sent");

    // Voiding the credit note takes the applied amount back on both sides, so the invoice is open
    // again.
    voidDoc(applied["id"]);
    EXPECT_EQ(reload(invoice)["status"], "sent");
    EXPECT_EQ(reload(invoice)["amount_paid"], "0.00");
    EXPECT_EQ(reload(applied)["amount_paid"], "0.00");
}

TEST_F(DocumentServiceTest, AmountsAndQuantitiesPastTheEntryLimitAreRefused) {
    const auto refusal = [&](DocumentInput doc) {
        return messageOf<DocumentException>([&] { draft(std::move(doc)); });
    };
    // The limit holds at several stages, and the message shows which one refused. A price of 600
    // billion is allowed, but two of them are not. In the fifth case both lines pass and their sum
    // is one cent too high, so no line is named. In the last, the net amount sits exactly on the
    // limit and its tax carries it over.
    const std::pair<DocumentInput, std::string> cases[] = {
        {input("invoice", {line("a", "1", "10,000,000,000,000.00")}),
         "Line 1: Amounts above 999,999,999,999.99 are not accepted."},
        {input("invoice", {line("a", "1", "922,337,203,685,477.59")}),
         "Line 1: Amounts above 999,999,999,999.99 are not accepted."},
        {input("bill", {line("a", "2", "600,000,000,000.00")}),
         "Line 1: Amounts above 999,999,999,999.99 are not accepted."},
        {input("invoice", {line("a", "1", "1"), line("b", "500,000,000,000,000", "1")}),
         "Line 2: Quantities above 999,999,999 are not accepted."},
        {input("invoice", {line("a", "1", "600,000,000,000.00"), line("b", "1", "400,000,000,000.00")}),
         "Amounts above 999,999,999,999.99 are not accepted."},
        {input("invoice", {line("a", "1", "999,999,999,999.99", "15")}),
         "Line 1: Amounts above 999,999,999,999.99 are not accepted."},
    };
    for (const auto& [doc, message] : cases)
        EXPECT_EQ(refusal(doc), message);
    EXPECT_EQ(store().query("SELECT COUNT(*) AS n FROM documents").at(0)["n"], 0);

    // The highest quantity allowed, at a price that keeps the total under the limit:
    // 999,999,999,000.00 less 9,999,999.99 is 999,989,999,000.01, exact to the cent.
    const Row largest = draft(input("invoice", {line("a", "999,999,999", "999.99")}));
    EXPECT_EQ(largest["total"], "999989999000.01");
}

TEST_F(DocumentServiceTest, PaymentsNameEachDocumentOnceWithNoNegativeShare) {
    const Row a = postNew(input("invoice", {line("A", "1", "100.00")}));
    const Row b = postNew(input("invoice", {line("B", "1", "100.00")}));
    // These lists would pass simpler checks. Each 60 fits an invoice of 100 although the two
    // together do not, and 150 - 50 adds up to exactly the 100 received.
    const std::pair<PaymentInput, std::string> cases[] = {
        {received("120.00", {{a["id"], m("60")}, {a["id"], m("60")}}),
         "Each document can appear only once in a payment."},
        {received("100.00", {{a["id"], m("150")}, {b["id"], m("-50")}}),
         "An amount allocated to a document cannot be negative."},
        {received("1,000,000,000,000.00"), "Amounts above 999,999,999,999.99 are not accepted."},
    };
    for (const auto& [payment, message] : cases)
        EXPECT_EQ(messageOf<DocumentException>([&] { pay(payment); }), message);
    // Still the untouched "0": the refusals come before any invoice is changed or payment stored.
    EXPECT_EQ(reload(a)["amount_paid"], "0");
    EXPECT_EQ(reload(b)["amount_paid"], "0");
    EXPECT_EQ(store().query("SELECT COUNT(*) AS n FROM payments").at(0)["n"], 0);
}

TEST_F(DocumentServiceTest, PaymentsAllocateAndGiveReceipts) {
    const Row a = postNew(input("invoice", {line("A", "1", "100.00")}));
    const Row b = postNew(input("invoice", {line("B", "1", "80.00")}));
    EXPECT_EQ(messageOf<DocumentException>([&] { pay(received("0.00")); }),
              "Enter an amount greater than zero.");
    // 60 + 50 = 110 is more than the 100 received, although each share fits its invoice.
    EXPECT_EQ(messageOf<DocumentException>([&] {
                  pay(received("100.00", {{a["id"], m("60")}, {b["id"], m("50")}}));
              }),
              "You have allocated more than the amount received.");
    // Here the amount received covers the share, but the invoice of 80.00 does not.
    EXPECT_EQ(messageOf<DocumentException>([&] {
                  pay(received("100.00", {{b["id"], m("100")}}));
              }),
              b["number"].get<std::string>() + ": only 80.00 is still owed.");

    // Settles a in full and leaves 80 - 50 = 30 open on b, which gives one "paid" and one
    // "partial".
    PaymentInput payment = received("150.00", {{a["id"], m("100")}, {b["id"], m("50")}});
    payment.reference = "EFT 1";
    const Row receipt = pay(payment);
    // What comes back is the receipt document, not the payment row. The payment is found further
    // down through the journal entry that both share.
    EXPECT_EQ(receipt["doc_type"], "receipt");
    EXPECT_EQ(receipt["number"], "REC-00001");
    EXPECT_EQ(receipt["notes"], "EFT 1");
    EXPECT_EQ(receipt["status"], "paid");
    // The numbers appear in the order of the allocations, with the payment method in brackets. A
    // payment without allocations says "on account" instead.
    EXPECT_EQ(documents().lines(receipt["id"]).at(0)["description"],
              "Payment for " + a["number"].get<std::string>() + ", " + b["number"].get<std::string>() +
                  " (eft)");
    EXPECT_EQ(reload(a)["status"], "paid");
    EXPECT_EQ(reload(b)["status"], "partial");
    const Row entry = *store().find("journal_entries", receipt["journal_entry_id"]);
    EXPECT_EQ(entry["memo"], "Payment received - EFT 1");

    const Row onAccount = pay(received("5.00"));
    EXPECT_EQ(documents().lines(onAccount["id"]).at(0)["description"], "Payment received on account");

    // A payment may only settle an open document of its own contact and kind.
    const Row bill = postNew(input("bill", {line("Stuff", "1", "10.00")}));
    // The bill belongs to the supplier, while this is money received from the customer.
    EXPECT_EQ(messageOf<DocumentException>([&] {
                  pay(received("10.00", {{bill["id"], m("10")}}));
              }),
              bill["number"].get<std::string>() + " is not an open document of this contact.");
    // The same field order as in received(), but with the supplier as contact and false for money
    // going out.
    const Row paidOut = pay({business.accountId("1000"),
                             {{bill["id"], m("10")}},
                             m("10"),
                             supplier,
                             false,
                             dates::today(),
                             "cash",
                             std::nullopt,
                             std::nullopt});
    EXPECT_EQ(paidOut["direction"], "out");
    EXPECT_EQ(reload(bill)["status"], "paid");

    // Cancelling the split payment reopens both invoices and voids its receipt.
    const std::string paymentId =
        store()
            .query("SELECT id FROM payments WHERE journal_entry_id = ?", {receipt["journal_entry_id"]})
            .at(0)["id"];
    // Cancelling removes the payment from normal lookups, so a second attempt finds nothing and
    // throws. The receipt stays as a void document.
    voidPay(paymentId);
    EXPECT_EQ(reload(a)["status"], "sent");
    EXPECT_EQ(reload(b)["amount_paid"], "0.00");
    EXPECT_EQ(reload(receipt)["status"], "void");
    EXPECT_FALSE(store().find("payments", paymentId));
    EXPECT_THROW(voidPay(paymentId), DocumentException);
    // A receipt cannot be voided as a document: the way back is to cancel its payment, which also
    // reopens the invoices.
    EXPECT_EQ(messageOf<DocumentException>([&] { voidDoc(onAccount["id"]); }), "Cancel the receipt instead.");
}

TEST_F(DocumentServiceTest, VoidsReverseEntriesAndStock) {
    const std::string tea = trackedItem("4.00", "5");
    const Row invoice = postNew(input("invoice", {line("Tea", "5", "10.00", "0", tea)}));
    const Row receipt = pay(received("50.00", {{invoice["id"], m("50")}}));
    // A document with money applied is locked, so the order is fixed: cancel the payment first,
    // then void the invoice.
    EXPECT_EQ(messageOf<DocumentException>([&] { voidDoc(invoice["id"]); }),
              "This document has payments or credit notes applied. Void those first.");
    voidPay(store().query("SELECT id FROM payments").at(0)["id"]);
    voidDoc(invoice["id"]);
    EXPECT_EQ(reload(invoice)["status"], "void");
    EXPECT_EQ(onHand(tea), q("5"));
    // Movements are listed newest first, so the first one is the void's own.
    EXPECT_EQ(business.stock.movements(tea).at(0)["movement_type"], "return_in");
    EXPECT_EQ(messageOf<DocumentException>([&] { voidDoc(invoice["id"]); }), "This document is already void.");

    // Stock goes 5 + 10 - 12 = 3, too little to hand back the bill's 10. Voiding the sale first
    // brings it to 15, and the bill can then take it back to 5.
    const Row bill = postNew(input("bill", {line("Tea", "10", "4.00", "0", tea)}));
    const Row sale = postNew(input("invoice", {line("Tea", "12", "10.00", "0", tea)}));
    EXPECT_EQ(messageOf<StockException>([&] { voidDoc(bill["id"]); }),
              "Cannot void: \"Tea\" has already been sold or used.");
    voidDoc(sale["id"]);
    voidDoc(bill["id"]);
    EXPECT_EQ(business.stock.movements(tea).at(0)["movement_type"], "return_out");
    EXPECT_EQ(onHand(tea), q("5"));

    // A draft has posted nothing, so voiding it reverses nothing: it keeps its provisional number
    // and leaves no "void" audit row.
    const Row drafted = draft(input("invoice", {line("a", "1", "1")}));
    voidDoc(drafted["id"]);
    EXPECT_EQ(reload(drafted)["status"], "void");
    EXPECT_EQ(reload(drafted)["number"], drafted["number"]);
    EXPECT_EQ(store()
                  .query("SELECT COUNT(*) AS n FROM audit_logs WHERE event = 'void' AND entity_id = ?",
                         {drafted["id"]})
                  .at(0)["n"],
              0);
    // A date far ahead, so that the balance takes in whatever the test has posted.
    EXPECT_TRUE(business.ledger.trialBalance(dates::fromYmd(2100, 1, 1)).balanced());
}

// The stock valuation (on hand at average cost) against the inventory account: a void
// moves both back by the value its document moved, so the gap between them stays put
// but for the cents that averaging rounds.
TEST_F(DocumentServiceTest, VoidsTakeBackTheStockValueTheirDocumentMoved) {
    // Covers the products of earlier cases too, as they stay in the store. Only the change in the
    // gap during a case says anything about that case.
    const auto gap = [&] {
        Money valued;
        for (const auto& level : business.stock.levels())
            valued += level.costPrice.timesQty(level.onHand);
        return valued - business.ledger.accountBalance(business.accountId("1200"), dates::fromYmd(2100, 1, 1));
    };
    const auto billOf = [&](const std::string& item, const char* quantity, const char* price) {
        return postNew(input("bill", {line("Bags", quantity, price, "0", item)}));
    };
    // The selling price of 99.00 affects revenue only; stock leaves at its average cost.
    const auto saleOf = [&](const std::string& item, const char* quantity) {
        return postNew(input("invoice", {line("Bags", quantity, "99.00", "0", item)}));
    };
    const struct {
        const char* name;
        std::function<std::string()> run;
        // The product's average cost once the case has run, compared as stored text.
        const char* cost;
        const char* gapAdded;
    } cases[] = {
        {"bill voided",
         [&] {
             // (66 x 68.50 + 20 x 70.00) / 86 = 5921 / 86, rounded to 68.85. The void takes 1400
             // back out of 86 x 68.85 = 5921.10, and 4521.10 / 66 rounds to 68.50 again.
             const std::string bags = trackedItem("68.50", "66");
             const Row bill = billOf(bags, "20", "70.00");
             EXPECT_EQ(store().find("items", bags)->at("cost_price"), "68.85");
             voidDoc(bill["id"]);
             return bags;
         },
         "68.50", "0.00"},
        {"bill voided after a sale",
         [&] {
             // The sale takes 30 x 68.85, leaving 3855.50 in the ledger and 56 x 68.85 = 3855.60
             // by average. Less 1400, the average is 2455.60 / 36 = 68.21. The stock is then
             // valued at 36 x 68.21 = 2455.56 against 2455.50 in the ledger, hence the 0.06.
             const std::string bags = trackedItem("68.50", "66");
             const Row bill = billOf(bags, "20", "70.00");
             saleOf(bags, "30");
             voidDoc(bill["id"]);
             return bags;
         },
         "68.21", "0.06"},
        {"invoice voided after a purchase",
         [&] {
             // The sold 5 come back at the 5.00 they left at, not at the newer average of 6.50:
             // (10 x 6.50 + 5 x 5.00) / 15 = 6.00.
             const std::string bags = trackedItem("5.00", "10");
             const Row sale = saleOf(bags, "5");
             billOf(bags, "5", "8.00");
             voidDoc(sale["id"]);
             return bags;
         },
         "6.00", "0.00"},
        {"bill voided to nothing on hand keeps its cost",
         [&] {
             // With nothing left on hand there is no quantity to divide by, so the last cost of
             // 3.00 stays on the product.
             const std::string bags = trackedItem("0", "0");
             voidDoc(billOf(bags, "4", "3.00")["id"]);
             return bags;
         },
         "3.00", "0.00"},
    };
    for (const auto& c : cases) {
        // Has to be read before the case runs, because run() creates the product and posts its
        // documents.
        const Money before = gap();
        const std::string item = c.run();
        EXPECT_EQ(store().find("items", item)->at("cost_price"), c.cost) << c.name;
        EXPECT_EQ(gap() - before, m(c.gapAdded)) << c.name;
    }
}

// One step of a stock story: a bill, an invoice or a credit note of the story's product,
// opening stock of it, or the void of an earlier step's document (by its place in the story).
struct StockStep {
    // The kind decides which fields are read: opening and bill use quantity and cost, sale and
    // creditNote use the quantity, voided uses step. The other fields keep their defaults.
    enum Kind { opening, bill, sale, creditNote, voided } kind;
    const char* quantity = "";
    const char* cost = "";
    // Counted from 0, over the whole story including opening stock and voids.
    std::size_t step = 0;
};
StockStep opened(const char* quantity, const char* cost) { return {StockStep::opening, quantity, cost}; }
StockStep bought(const char* quantity, const char* cost) { return {StockStep::bill, quantity, cost}; }
StockStep sold(const char* quantity) { return {StockStep::sale, quantity}; }
StockStep returned(const char* quantity) { return {StockStep::creditNote, quantity}; }
StockStep voided(std::size_t step) { return {StockStep::voided, "", "", step}; }

// After any void the stock valuation (on hand at average cost) equals the inventory account,
// and stock on hand keeps a cost above zero: what the stock cannot give back at the voided
// document's cost it gives back at its average, and the rest goes to cost of sales.
TEST_F(DocumentServiceTest, AfterAVoidTheStockValuationIsTheInventoryAccount) {
    // In the first story the average is 1500 / 120 = 12.50, and after the sale 30 are left, worth
    // 375. The bill's 1400 cannot come out of that, so its 20 leave at 12.50 (250) and 1150 is
    // credited to cost of sales: 1125 - 1150 = -25. The fourth goes the other way: 10 units worth
    // 75 leave although the bill cost 50, and the extra 25 is added to cost of sales, 75 + 25 =
    // 100.
    const struct {
        const char* name;
        std::vector<StockStep> steps;
        const char* onHand;
        const char* cost;
        const char* valuation;
        // The change in account 1200 over the story; costOfSales is the same for 5000. A negative
        // figure there means that the void credited more than the sales had charged.
        const char* inventory;
        const char* costOfSales;
    } cases[] = {
        {"bill voided after most of the stock was sold",
         {bought("20", "70.00"), bought("100", "1.00"), sold("90"), voided(0)},
         "10", "12.50", "125.00", "125.00", "-25.00"},
        {"bill voided after all the stock was sold",
         {bought("20", "70.00"), bought("100", "1.00"), sold("100"), voided(0)},
         "0", "12.50", "0.00", "0.00", "100.00"},
        {"bill voided after a sale and a cheaper bill",
         {bought("10", "100.00"), sold("8"), bought("10", "1.00"), voided(0)},
         "2", "17.50", "35.00", "35.00", "-25.00"},
        {"cheaper bill voided when what is left on hand is worth more",
         {bought("10", "10.00"), bought("10", "5.00"), sold("10"), voided(1)},
         "0", "7.50", "0.00", "0.00", "100.00"},
        {"bill voided with nothing sold", {opened("66", "68.50"), bought("20", "70.00"), voided(1)},
         "66", "68.50", "4521.00", "4521.00", "0.00"},
        {"invoice voided after all the stock was sold", {bought("10", "10.00"), sold("10"), voided(1)},
         "10", "10.00", "100.00", "100.00", "0.00"},
        {"invoice voided after a dearer bill", {opened("10", "5.00"), sold("5"), bought("5", "8.00"), voided(1)},
         "15", "6.00", "90.00", "90.00", "0.00"},
        {"invoice of stock that cost nothing voided after a priced bill",
         {opened("5", "0"), sold("5"), bought("10", "3.00"), voided(1)},
         "15", "2.00", "30.00", "30.00", "0.00"},
        {"credit note voided with its stock still on hand",
         {bought("10", "10.00"), sold("5"), returned("2"), voided(2)},
         "5", "10.00", "50.00", "50.00", "50.00"},
        {"credit note voided after its stock was sold at a newer average",
         {bought("10", "100.00"), sold("10"), returned("2"), bought("10", "1.00"), sold("8"), voided(2)},
         "2", "17.50", "35.00", "35.00", "975.00"},
    };
    const Date asAt = dates::fromYmd(2100, 1, 1);
    const auto balance = [&](const char* code) { return business.ledger.accountBalance(business.accountId(code), asAt); };
    for (const auto& c : cases) {
        // The stories share one set of books, so balances are measured from here and not from
        // zero.
        const Money inventoryBefore = balance("1200");
        const Money costOfSalesBefore = balance("5000");
        // Starts with no stock and no cost, so that the story's own steps account for all of its
        // value.
        const std::string item = trackedItem("0", "0");
        // Hides the fixture's documents() accessor inside this loop; the wrappers such as postNew
        // still reach the service.
        std::vector<Row> documents;
        for (const StockStep& step : c.steps) {
            // The quantity is parsed when this is called, so the empty quantity of a void step is
            // never read.
            const auto lineOf = [&](const char* price) { return line("Bags", step.quantity, price, "0", item); };
            switch (step.kind) {
            case StockStep::opening:
                business.stock.openingStock(item, q(step.quantity), m(step.cost), dates::today());
                // An empty row keeps the positions in line with the steps; without it a later
                // voided(n) would pick the wrong document.
                documents.emplace_back();
                break;
            case StockStep::bill:
                documents.push_back(postNew(input("bill", {lineOf(step.cost)})));
                break;
            case StockStep::sale:
                documents.push_back(postNew(input("invoice", {lineOf("99.00")})));
                break;
            case StockStep::creditNote:
                documents.push_back(postNew(input("credit_note", {lineOf("99.00")})));
                break;
            case StockStep::voided:
                voidDoc(documents.at(step.step)["id"]);
                documents.emplace_back();
                break;
            }
        }
        const auto levels = business.stock.levels();
        // Looked up by id, since the levels also contain the products of earlier stories.
        const auto level =
            std::find_if(levels.begin(), levels.end(), [&](const StockLevel& l) { return l.id() == item; });
        ASSERT_NE(level, levels.end()) << c.name;
        const Money valuation = level->costPrice.timesQty(level->onHand);
        const Money inventory = balance("1200") - inventoryBefore;
        EXPECT_EQ(level->onHand, q(c.onHand)) << c.name;
        EXPECT_EQ(level->costPrice, m(c.cost)) << c.name;
        EXPECT_EQ(valuation, m(c.valuation)) << c.name;
        EXPECT_EQ(inventory, m(c.inventory)) << c.name;
        // Compares the two results directly, so the rule still holds the table to account if its
        // expected figures are changed.
        EXPECT_EQ(valuation, inventory) << c.name;
        EXPECT_EQ(balance("5000") - costOfSalesBefore, m(c.costOfSales)) << c.name;
    }
    EXPECT_TRUE(business.ledger.trialBalance(asAt).balanced());
}

// The stock's shortfall is corrected in the void's own entry, after the mirror of the bill.
TEST_F(DocumentServiceTest, TheCostOfSalesPartOfAVoidIsInItsOwnEntry) {
    const std::string bags = trackedItem("0", "0");
    const Row bill = postNew(input("bill", {line("Bags", "20", "70.00", "0", bags)}));
    postNew(input("bill", {line("Bags", "100", "1.00", "0", bags)}));
    postNew(input("invoice", {line("Bags", "90", "99.00", "0", bags)}));
    voidDoc(bill["id"]);
    // The void's entry is found through reverses_id, which points back to the entry of the bill.
    const Rows lines = store().query(
        "SELECT a.code, l.debit, l.credit FROM journal_lines l JOIN accounts a ON a.id = l.account_id "
        "JOIN journal_entries e ON e.id = l.entry_id WHERE e.reverses_id = ? ORDER BY l.line_no",
        {bill["journal_entry_id"]});
    // The first two lines mirror the bill's 1400. The stock gives back just 20 x 12.50 = 250, so
    // the next two put 1400 - 250 = 1150 back into inventory and take it off cost of sales.
    const std::vector<std::tuple<std::string, const char*, const char*>> expected = {
        {"1200", "0.00", "1400.00"}, {"2000", "1400.00", "0.00"}, {"1200", "1150.00", "0.00"}, {"5000", "0.00", "1150.00"}};
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["code"], std::get<0>(expected[i])) << i;
        // Parsed before comparing, so that "0" and "0.00" count as the same amount.
        EXPECT_EQ(Money::parse(lines[i]["debit"]), m(std::get<1>(expected[i]))) << i;
        EXPECT_EQ(Money::parse(lines[i]["credit"]), m(std::get<2>(expected[i]))) << i;
    }
    // The movement carries the average at which the stock really left, not the bill's 70.00.
    EXPECT_EQ(business.stock.movements(bags).at(0)["unit_cost"], "12.50");
}

TEST_F(DocumentServiceTest, ScriptedMixKeepsTheBooksConsistent) {
    // Each invoice below comes to 48.66: tea 29.97 + 4.50 tax and fee 12.34 + 1.85 tax.
    const std::string tea = trackedItem("2.50", "40");
    std::vector<Row> invoices;
    for (int i = 0; i < 6; ++i)
        invoices.push_back(postNew(
            input("invoice", {line("Tea", "3", "9.99", "15", tea), line("Fee", "1", "12.34", "15")})));
    postNew(input("bill", {line("Tea", "7", "2.75", "15", tea)}));
    pay(received("20.00", {{invoices[0]["id"], m("20")}}));
    // The open amount is taken from a freshly read row, because the one returned by postNew is a
    // snapshot. The rest of the 100.00 stays on account.
    const Row full =
        pay(received("100.00", {{invoices[1]["id"], DocumentService::outstanding(reload(invoices[1]))}}));
    voidDoc(invoices[2]["id"]);
    DocumentInput credit = input("credit_note", {line("Tea", "1", "9.99", "15", tea)});
    // The credit note of 9.99 + 1.50 tax reduces the fourth invoice, so payments are not the only
    // source of applied amounts.
    credit.relatedDocumentId = invoices[3]["id"].get<std::string>();
    postNew(credit);
    voidPay(store()
                .query("SELECT id FROM payments WHERE journal_entry_id = ?", {full["journal_entry_id"]})
                .at(0)["id"]);

    EXPECT_TRUE(business.ledger.trialBalance(dates::fromYmd(2100, 1, 1)).balanced());
    // amount_paid is a stored copy of the live allocations. After part payment, full payment,
    // cancellation and credit, it must still equal their sum on each invoice and bill.
    for (const auto& doc : store().query("SELECT * FROM documents WHERE doc_type IN ('invoice', 'bill')")) {
        const Rows paid = store().query(
            "SELECT amount FROM payment_allocations WHERE deleted_at IS NULL AND document_id = ?",
            {doc["id"]});
        Money sum;
        for (const auto& allocation : paid)
            sum += Money::parse(allocation["amount"]);
        EXPECT_EQ(Money::parse(doc["amount_paid"]), sum) << doc["number"];
    }
    // Movement quantities are signed and include the opening 40, so their plain sum is the stock
    // on hand: 40 - 18 + 7 + 3 + 1 = 33.
    Qty moved;
    for (const auto& movement : business.stock.movements(tea))
        moved += Qty::parse(movement["quantity"]);
    EXPECT_EQ(onHand(tea), moved);
    EXPECT_EQ(onHand(tea), q("40") - q("18") + q("7") + q("3") + q("1"));
}

TEST_F(DocumentServiceTest, ClosedPeriodRefusesBeforeNumbering) {
    // A closed year stops posting but not the saving of drafts. Getting INV-00001 after reopening
    // shows that the refused post used up no number, which would have left a gap in the sequence.
    store().execute("UPDATE fiscal_years SET status = 'closed'");
    const Row saved = draft(input("invoice", {line("a", "1", "1")}));
    EXPECT_THROW(post(saved["id"]), UnbalancedEntryException);
    store().execute("UPDATE fiscal_years SET status = 'open'");
    EXPECT_EQ(post(saved["id"])["number"], "INV-00001");
}

TEST_F(DocumentServiceTest, NegativeTaxRateIsRefusedBeforeAnythingIsNumberedOrStored) {
    // A quotation is numbered on its first save, so the rate has to be refused before that. The
    // QUO-00001 at the end confirms that the sequence did not move.
    EXPECT_EQ(messageOf<FormatException>([&] { draft(input("quotation", {line("a", "1", "100", "-15")})); }),
              "Invalid rate: -15");
    EXPECT_EQ(messageOf<FormatException>([&] { postNew(input("invoice", {line("a", "1", "100", "-15")})); }),
              "Invalid rate: -15");
    EXPECT_EQ(store().query("SELECT COUNT(*) AS n FROM documents").at(0)["n"], 0);

    // A draft that already holds such a rate (an older copy, or one from another computer).
    const Row stored = draft(input("invoice", {line("a", "1", "100", "15")}));
    // Written straight to the table, since the service would refuse the rate. It shows that
    // posting checks the stored lines again and does not rely on the check made at saving.
    store().execute("UPDATE document_lines SET tax_rate = '-15', tax_amount = '-15.00'");
    EXPECT_EQ(messageOf<FormatException>([&] { post(stored["id"]); }), "Invalid rate: -15");
    EXPECT_EQ(reload(stored)["status"], "draft");
    store().execute("UPDATE document_lines SET tax_rate = '15', tax_amount = '15.00'");
    EXPECT_EQ(post(stored["id"])["number"], "INV-00001");
    EXPECT_EQ(draft(input("quotation", {line("a", "1", "1")}))["number"], "QUO-00001");
}

TEST_F(DocumentServiceTest, ADraftWhoseLinesDoNotAddUpToItsTotalsIsNeverPosted) {
    // Two devices' lines under one header: 172.50 stored, 862.50 in the lines.
    const Row saved = draft(input("invoice", {line("Widget", "1", "150", "15")}));
    // Saving the line directly leaves the header's total as it was: 150 + 22.50 = 172.50, while
    // the new line adds 600 + 90 = 690.
    store().save("document_lines", {{"document_id", saved["id"]},
                                    {"line_no", 2},
                                    {"description", "Widget"},
                                    {"quantity", "4"},
                                    {"unit_price", "150.00"},
                                    {"tax_rate", "15"}});
    EXPECT_EQ(messageOf<DocumentException>([&] { post(saved["id"]); }),
              "The lines of this document do not add up to its total, so it cannot be posted. "
              "Open it, check its lines and save it again.");
    EXPECT_EQ(reload(saved)["status"], "draft");
    // The comparison comes before anything is posted, so no journal entry is left behind.
    EXPECT_EQ(store().query("SELECT COUNT(*) AS n FROM journal_entries").at(0)["n"], 0);

    // Saved again, the header is worked out from its lines and the draft posts, under the first number.
    DocumentInput again = input("invoice", documents().lineInputs(saved["id"]));
    // lineInputs has read both stored lines back as input. Saving them under the same id brings
    // the header to 862.50, in step with its lines.
    again.id = saved["id"].get<std::string>();
    draft(again);
    const Row posted = post(saved["id"]);
    EXPECT_EQ(posted["total"], "862.50");
    EXPECT_EQ(posted["number"], "INV-00001");
}

TEST_F(DocumentServiceTest, TheEditorsPresetIdNamesTheDocumentItsSavesKeepTo) {
    DocumentInput quote = input("quotation", {line("q", "1", "10")});
    // Unlike id, a preset id may name a document that does not exist yet: the first save creates
    // it, and later saves with the same input edit it. An editor can thus save repeatedly without
    // producing duplicates.
    quote.presetId = "preset-quote";
    EXPECT_EQ(draft(quote)["id"], "preset-quote");
    quote.lines = {line("q", "2", "10")};
    const Row again = draft(quote);
    EXPECT_EQ(again["number"], "QUO-00001");
    EXPECT_EQ(again["total"], "20.00");

    // A refused "save and post" keeps its draft under that id; trying again posts it.
    const std::string tea = trackedItem("4.00", "1");
    DocumentInput invoice = input("invoice", {line("Tea", "2", "10", "0", tea)});
    invoice.presetId = "preset-invoice";
    EXPECT_EQ(messageOf<StockException>([&] { postNew(invoice); }),
              "Not enough stock of \"Tea\": you have 1, the invoice needs 2.");
    // Here the draft survives the refusal, because the stock check belongs to posting, after the
    // save. A missing customer is caught earlier and leaves no draft.
    EXPECT_EQ((*documents().liveDocument("preset-invoice"))["status"], "draft");
    invoice.lines = {line("Tea", "1", "10", "0", tea)};
    const Row posted = postNew(invoice);
    EXPECT_EQ(posted["id"], "preset-invoice");
    EXPECT_EQ(posted["number"], "INV-00001");
    // One quotation and one invoice: neither the repeated saves nor the failed attempt added a
    // row.
    EXPECT_EQ(store().query("SELECT COUNT(*) AS n FROM documents").at(0)["n"], 2);

    // Once posted it is no draft to save into.
    EXPECT_EQ(messageOf<DocumentException>([&] { draft(invoice); }),
              "A posted document cannot be edited. Void it and create a new one.");
}

} // namespace
