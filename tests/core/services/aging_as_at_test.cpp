/*
 * Works out what a customer owes as it stood on a chosen date, and checks that later events do not
 * change that answer. The fixture posts one invoice through the document service, and the tests
 * then pay, void or credit it through the same service. owed() reads the total back at a date, and
 * also checks that the report service lists as many rows for that date. Most tests ask for a past
 * date and for today, because the two answers should differ.
 */
#include "core/services/aging_as_at.h"

#include "core/services/report_service.h"

#include "support/await_task.h"
#include "support/business_fixture.h"

#include <QCoroTask>
#include <gtest/gtest.h>

namespace {

Date d(const char* text) {
    return dates::parseStored(text);
}

// An invoice of 115.00 issued on 1 Jun 2026, due on 30 Jun, looked at as at 30 Jun and today.
class AgingAsAtTest : public ::testing::Test {
protected:
    AgingAsAtTest() {
        // The customer field is already set when this body runs, because members are initialised
        // first and in the order they are declared. One unit at 100 with tax code 15 gives the
        // total of 115.00 that the tests start from.
        DocumentInput doc;
        doc.docType = "invoice";
        doc.contactId = customer;
        doc.issueDate = d("2026-06-01");
        doc.dueDate = d("2026-06-30");
        doc.lines = {{std::nullopt, std::nullopt, "Timber", Qty::parse("1"), Money::parse("100"), "15"}};
        invoice = awaitTask(business.documents.saveAndPost(std::move(doc)))["id"];
    }

    void pay(const char* amount, const char* date) {
        // The amount is given twice, as the share that goes to the invoice and as the size of the
        // payment, so no part of the payment is left unallocated.
        PaymentInput payment{business.accountId("1010"),
                             {{invoice, Money::parse(amount)}},
                             Money::parse(amount),
                             customer,
                             true,
                             d(date),
                             "eft",
                             std::nullopt,
                             std::nullopt};
        awaitTask(business.documents.recordPayment(std::move(payment)));
    }

    // The customer's open total as at the date, or nothing when the customer owes nothing.
    std::optional<std::string> owed(const Date& asAt) {
        const auto rows = AgingAsAt(business.store()).rows(asAt, true);
        // Only the number of rows is compared with the report service; the amounts are checked by
        // the tests.
        EXPECT_EQ(rows.size(), ReportService(business.store()).aging(asAt, true).size());
        if (rows.empty())
            return std::nullopt;
        EXPECT_EQ(rows.size(), 1u);
        return rows.front().total().toString();
    }

    BusinessFixture business;
    std::string customer = business.contact("customer", "Acme");
    std::string invoice;
    const Date endOfJune = d("2026-06-30");
};

TEST_F(AgingAsAtTest, InvoicePaidAfterTheDateCountsInFullOnTheDateAndNotToday) {
    pay("115.00", "2026-07-10");
    const auto rows = AgingAsAt(business.store()).rows(endOfJune, true);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].contactName, "Acme");
    // The invoice is due on the very day it is looked at, so it is zero days late and falls in the
    // first bucket.
    EXPECT_EQ(rows[0].buckets[0].toString(), "115.00");
    // A payment counts from its own date on: the invoice is open in full on 9 July and settled on
    // 10 July.
    EXPECT_EQ(owed(d("2026-07-09")), "115.00");
    EXPECT_EQ(owed(d("2026-07-10")), std::nullopt);
    EXPECT_EQ(owed(dates::today()), std::nullopt);
}

TEST_F(AgingAsAtTest, PartPaymentBeforeTheDateReducesItAndLaterOnesDoNot) {
    pay("15.00", "2026-06-20");
    pay("50.00", "2026-07-20");
    // The total goes down step by step: 115 on the day before the first payment, 115 - 15 = 100 at
    // the end of June, and 100 - 50 = 50 after the second.
    EXPECT_EQ(owed(d("2026-06-19")), "115.00");
    EXPECT_EQ(owed(endOfJune), "100.00");
    EXPECT_EQ(owed(dates::today()), "50.00");
}

TEST_F(AgingAsAtTest, PaymentCancelledSinceStillCountsOnTheDate) {
    pay("40.00", "2026-06-10");
    const Rows payments = business.store().list("payments");
    ASSERT_EQ(payments.size(), 1u);
    awaitTask(business.documents.voidPayment(payments[0]["id"]));
    // At the end of June the payment still counts, so 115 - 40 = 75 is open. Today it is void, so
    // the full 115 is open again.
    EXPECT_EQ(owed(endOfJune), "75.00");
    EXPECT_EQ(owed(dates::today()), "115.00");
}

TEST_F(AgingAsAtTest, InvoiceVoidedSinceStillStoodOpenOnTheDate) {
    awaitTask(business.documents.voidDocument(invoice));
    EXPECT_EQ(owed(endOfJune), "115.00");
    EXPECT_EQ(owed(dates::today()), std::nullopt);
}

TEST_F(AgingAsAtTest, CreditNoteIssuedAfterTheDateDoesNotReduceIt) {
    DocumentInput note;
    note.docType = "credit_note";
    note.contactId = customer;
    note.issueDate = d("2026-07-05");
    // This ties the note to the invoice, so it lowers what is owed: 20 plus 15% is 23, and 115 -
    // 23 = 92 from 5 July on.
    note.relatedDocumentId = invoice;
    note.lines = {{std::nullopt, std::nullopt, "Returned", Qty::parse("1"), Money::parse("20"), "15"}};
    awaitTask(business.documents.saveAndPost(std::move(note)));
    EXPECT_EQ(owed(endOfJune), "115.00");
    EXPECT_EQ(owed(d("2026-07-05")), "92.00");
    EXPECT_EQ(owed(dates::today()), "92.00");
}

} // namespace
