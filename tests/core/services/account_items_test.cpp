/*
 * Checks what a contact owes, or is owed, once opening balances, payments on account and credit
 * notes are counted beside ordinary documents. The same bookings are read in up to three ways that
 * must agree: the contact balances, the closing figure of the contact's ledger, and the aging
 * report. The fixture books through the real contact and document services, and the tests then
 * compare amounts and age buckets. Balances are positive when the contact owes the business, while
 * the aging counts what is owed on its own side as positive.
 */
#include "core/services/account_items.h"

#include "core/services/contact_balances.h"
#include "core/services/contact_service.h"
#include "core/services/report_service.h"

#include "support/await_task.h"
#include "support/business_fixture.h"

#include <QCoroTask>
#include <gtest/gtest.h>

namespace {

Money m(const char* text) {
    return Money::parse(text);
}

// Contacts added with an opening balance of 1,250.50 (owed by a customer, owed to a
// supplier), each with a document of 100.00 paid by a payment that may bring more on
// account than the document takes.
class AccountItemsTest : public ::testing::Test {
protected:
    // The opening amount is positive for both types; the type alone decides which side owes it.
    std::string addContact(const std::string& type, const std::string& name) {
        return contacts.save({{"type", type}, {"name", name}}, m("1250.50"))["id"];
    }

    // The tax rate is zero, so the document's total equals the amount. A credit note can name the
    // document it is set against through credits.
    Row document(const std::string& type, const std::string& contactId, const char* amount = "100.00",
                 const Date& on = dates::today(), std::optional<std::string> credits = std::nullopt) {
        DocumentInput input;
        input.docType = type;
        input.contactId = contactId;
        input.issueDate = on;
        input.relatedDocumentId = std::move(credits);
        input.lines = {{std::nullopt, std::nullopt, "Timber", Qty::parse("1"), m(amount), "0"}};
        return awaitTask(business.documents.saveAndPost(std::move(input)));
    }

    // Whatever the allocations leave of the amount is money on account: 350.50 with 100.00
    // allocated leaves 250.50.
    Row pay(const std::string& contactId, bool incoming, Money amount, PaymentAllocations allocations,
            const Date& on = dates::today()) {
        return awaitTask(business.documents.recordPayment(
            {business.accountId("1010"), std::move(allocations), amount, contactId, incoming, on}));
    }

    // The contact's row of the aging as at the date, or nothing.
    std::optional<AgingRow> agingOf(const std::string& contactId, bool receivables, const Date& asAt) {
        for (const auto& row : ReportService(business.store()).aging(asAt, receivables))
            if (row.contactId == contactId)
                return row;
        return std::nullopt;
    }

    // The range from 2000 to 2100 takes in the back-dated and future entries made here, so the
    // closing figure covers them all.
    Money statementClosing(const std::string& contactId, bool supplier) {
        return ReportService(business.store())
            .ledger(business.accountId(supplier ? "2000" : "1100"), dates::fromYmd(2000, 1, 1),
                    dates::fromYmd(2100, 1, 1), contactId)
            .closing();
    }

    BusinessFixture business;
    // Built from parts of business, which must therefore be declared first.
    ContactService contacts{business.store(), business.accounts, business.journal, std::string("user-1")};
};

TEST_F(AccountItemsTest, WhatIsOwedCountsTheOpeningBalanceLessWhatWasPaidOnAccount) {
    // With 250.50 on account a customer owes 1250.50 + 100.00 - 350.50 = 1000.00. A supplier gives
    // the same figures with the sign turned.
    const struct {
        const char* type;
        const char* onAccount;
        const char* owed; // the contact's balance: positive when the contact owes the business
    } cases[] = {
        {"customer", "0.00", "1250.50"},   {"customer", "250.50", "1000.00"},
        {"customer", "1250.50", "0.00"},   {"supplier", "0.00", "-1250.50"},
        {"supplier", "250.50", "-1000.00"}, {"supplier", "1250.50", "0.00"},
    };
    for (const auto& c : cases) {
        const bool supplier = std::string(c.type) == "supplier";
        const std::string id = addContact(c.type, std::string(c.type) + " paid " + c.onAccount);
        const Row paid = document(supplier ? "bill" : "invoice", id);
        pay(id, !supplier, m("100.00") + m(c.onAccount), {{paid["id"], m("100.00")}});
        const std::string label = std::string(c.type) + " " + c.onAccount;

        const auto balances = ContactBalances(business.store()).of();
        // A contact with nothing open may be missing from the map, which counts as zero.
        const Money balance = balances.contains(id) ? balances.at(id) : Money();
        EXPECT_EQ(balance, m(c.owed)) << label;
        const auto ofItsOwn = ContactBalances(business.store()).of(std::vector{id});
        // Asking for one contact must leave it out exactly when the full list does; the count is 0
        // or 1.
        EXPECT_EQ(ofItsOwn.size(), balances.count(id)) << label;
        EXPECT_EQ(ofItsOwn.contains(id) ? ofItsOwn.at(id) : Money(), balance) << label;
        EXPECT_EQ(statementClosing(id, supplier), m(c.owed)) << label;

        const auto row = agingOf(id, !supplier, dates::today());
        // A settled contact has no aging row at all, not a row of zeros.
        if (m(c.owed).isZero()) {
            EXPECT_FALSE(row) << label;
            continue;
        }
        ASSERT_TRUE(row) << label;
        EXPECT_EQ(row->contactName, std::string(c.type) + " paid " + c.onAccount);
        // The aging shows what is owed as positive on either side, hence abs(). The opening entry
        // was made today, so the whole amount is in the first bucket.
        EXPECT_EQ(row->buckets[0], m(c.owed).abs()) << label;
        EXPECT_EQ(row->total(), m(c.owed).abs()) << label;
        // The contact must not also turn up in the aging of the opposite side.
        EXPECT_FALSE(agingOf(id, supplier, dates::today())) << label;
    }
}

// What is paid beyond the opening balance settles no document: the invoice still ages
// as owing, and the rest is a credit that ages from the day it was paid.
TEST_F(AccountItemsTest, PaidBeyondTheOpeningBalanceIsACreditBesideTheDocumentsOwing) {
    const std::string customer = addContact("customer", "Overpaid");
    document("invoice", customer);
    // Of the 1500.00, the opening balance takes 1250.50 and 249.50 is left over. No allocation is
    // given, so the invoice stays open at 100.00 and the balance is 100.00 - 249.50 = -149.50.
    pay(customer, true, m("1500.00"), {}, dates::addDays(dates::today(), -40));
    EXPECT_EQ(ContactBalances(business.store()).of().at(customer), m("-149.50"));
    EXPECT_EQ(statementClosing(customer, false), m("-149.50"));
    const auto row = agingOf(customer, true, dates::today());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->buckets[0], m("100.00"));
    // The credit is 40 days old and so sits in a later bucket than today's invoice.
    EXPECT_EQ(row->buckets[2], m("-249.50"));
    EXPECT_EQ(row->total(), m("-149.50"));
}

// Money paid on account with nothing owed is the contact's credit, for customers and
// suppliers alike.
TEST_F(AccountItemsTest, MoneyOnAccountWithoutAnOpeningBalanceIsACredit) {
    for (const bool supplier : {false, true}) {
        const std::string id = contacts.save({{"type", supplier ? "supplier" : "customer"},
                                              {"name", supplier ? "Prepaid supplier" : "Prepaying customer"}})["id"];
        pay(id, !supplier, m("75.00"), {});
        // The balance has opposite signs for the two types, but the aging below is -75.00 for
        // both, because a credit lowers what its own side owes.
        const Money owed = supplier ? m("75.00") : m("-75.00");
        EXPECT_EQ(ContactBalances(business.store()).of().at(id), owed) << supplier;
        EXPECT_EQ(statementClosing(id, supplier), owed) << supplier;
        EXPECT_EQ(agingOf(id, !supplier, dates::today())->total(), m("-75.00")) << supplier;
    }
}

// A credit note counts for what no invoice took of it, from its own day; voided, it counts
// no more, but still stood on the days before the void.
TEST_F(AccountItemsTest, ACreditNoteCountsWhatNoInvoiceTook) {
    const std::string customer = contacts.save({{"type", "customer"}, {"name", "Returns goods"}})["id"];
    const Date today = dates::today();
    const Row invoice = document("invoice", customer, "200.00");
    // The invoice takes 200.00 of this note and 100.00 is left as credit. With the free-standing
    // 50.00 the balance is -150.00.
    document("credit_note", customer, "300.00", today, invoice["id"].get<std::string>());
    const Row freeStanding = document("credit_note", customer, "50.00", dates::addDays(today, -40));
    EXPECT_EQ(ContactBalances(business.store()).of().at(customer), m("-150.00"));
    EXPECT_EQ(statementClosing(customer, false), m("-150.00"));
    auto row = agingOf(customer, true, today);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->buckets[0], m("-100.00"));
    EXPECT_EQ(row->buckets[2], m("-50.00"));

    awaitTask(business.documents.voidDocument(freeStanding["id"]));
    EXPECT_EQ(ContactBalances(business.store()).of().at(customer), m("-100.00"));
    EXPECT_EQ(statementClosing(customer, false), m("-100.00"));
    // Yesterday neither today's invoice nor its credit note existed, and the older note was not
    // yet voided, so only its -50.00 remains.
    row = agingOf(customer, true, dates::addDays(today, -1));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->total(), m("-50.00"));
}

TEST_F(AccountItemsTest, MoneyPaidNowSettlesWhatIsOpenOfTheOpeningBalanceInItsDirection) {
    const std::string customer = addContact("customer", "Owes from before");
    const std::string supplier = addContact("supplier", "Owed from before");
    // Paid without an allocation, so it lowers the opening balance from 1250.50 to 1000.00.
    pay(customer, true, m("250.50"), {});
    AccountItems items(business.store());
    EXPECT_EQ(items.openingToSettle(customer, true), m("1000.00"));
    // Money going out cannot settle what a customer owes, so the opposite direction gives zero and
    // not a negative amount.
    EXPECT_EQ(items.openingToSettle(customer, false), Money());
    EXPECT_EQ(items.openingToSettle(supplier, false), m("1250.50"));
    EXPECT_EQ(items.openingToSettle(supplier, true), Money());
}

TEST_F(AccountItemsTest, AsAtADateItAgesFromItsEntryAndCountsOnlyPaymentsMadeByThen) {
    const std::string customer = addContact("customer", "Later payer");
    const Date today = dates::today();
    pay(customer, true, m("250.50"), {}, dates::addDays(today, 40));
    // Voided again just below, so it must not count on the later dates even though its own day has
    // passed by then. Its distinct amount is what the query finds it by.
    pay(customer, true, m("99.00"), {}, dates::addDays(today, 5));
    awaitTask(business.documents.voidPayment(
        business.store().query("SELECT id FROM payments WHERE amount = '99.00'").at(0)["id"]));

    // The day before the opening entry was made there is nothing to age.
    EXPECT_FALSE(agingOf(customer, true, dates::addDays(today, -1)));
    const auto before = agingOf(customer, true, dates::addDays(today, 35));
    ASSERT_TRUE(before);
    // 35 days on, the payment dated day 40 has not been made yet, so the full opening balance
    // shows at its own age.
    EXPECT_EQ(before->buckets[2], m("1250.50"));
    const auto after = agingOf(customer, true, dates::addDays(today, 95));
    ASSERT_TRUE(after);
    // 95 days on, that payment counts: 1250.50 - 250.50 = 1000.00. The rest keeps the age of the
    // opening entry, not of the payment.
    EXPECT_EQ(after->buckets[4], m("1000.00"));
    EXPECT_EQ(after->total(), m("1000.00"));
}

TEST_F(AccountItemsTest, AReversedOpeningEntryLeavesNothingOwed) {
    const std::string supplier = addContact("supplier", "Reversed");
    // The opening entry carries the contact's id as its source, which is how it is found here.
    const Row entry = business.store()
                          .query("SELECT id FROM journal_entries WHERE source_type = 'opening' AND source_id = ?",
                                 {supplier})
                          .at(0);
    business.journal.reverse(entry["id"], "Entered twice");
    // After the reversal the supplier drops out of the balances altogether instead of staying with
    // a zero.
    EXPECT_FALSE(ContactBalances(business.store()).of().contains(supplier));
    EXPECT_FALSE(agingOf(supplier, false, dates::today()));
}

} // namespace
