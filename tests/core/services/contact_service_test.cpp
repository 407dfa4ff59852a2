/*
 * Saves contacts with an opening balance and checks what that posts, then checks how open
 * documents add up to a balance for each contact. The tests act through one ContactService and
 * read the journal, audit and contact tables straight from the temporary store, so they check
 * stored rows and not just return values. The sign carries the meaning: a positive opening balance
 * debits a customer's control account but credits a supplier's, while balances() counts invoices
 * as positive and bills as negative.
 */
#include "core/services/contact_service.h"

#include "core/services/books_fixture.h"
#include "core/utils/app_exception.h"

#include <gtest/gtest.h>

namespace {

class ContactServiceTest : public BooksFixture {
protected:
    // (code, debit, credit, contact id) of the lines of the contact's opening entry.
    std::vector<std::tuple<std::string, std::string, std::string, SqlValue>>
    openingLines(const std::string& id) {
        std::vector<std::tuple<std::string, std::string, std::string, SqlValue>> lines;
        for (const auto& line : temp.store().query(
                 "SELECT a.code, jl.debit, jl.credit, jl.contact_id FROM journal_lines jl "
                 "JOIN journal_entries je ON je.id = jl.entry_id JOIN accounts a ON a.id = jl.account_id "
                 "WHERE je.source_type = 'opening' AND je.source_id = ? ORDER BY jl.line_no",
                 {id}))
            lines.emplace_back(line["code"], line["debit"], line["credit"], line["contact_id"]);
        return lines;
    }

    // Acts as "user-5", the id that the audit rows must carry.
    ContactService contacts{temp.store(), accounts, journal, std::string("user-5")};
};

TEST_F(ContactServiceTest, NewContactPostsItsOpeningBalanceOnTheRightSides) {
    const struct {
        const char* type;
        const char* balance;
        const char* control;
        bool controlDebit;
    } cases[] = {
        {"customer", "500.00", "1100", true},
        {"customer", "-50.00", "1100", false},
        {"supplier", "500.00", "2000", false},
        {"supplier", "-200.00", "2000", true},
    };
    for (const auto& c : cases) {
        // The row's own 9.99 must lose to the balance passed as second argument, which is what a
        // new contact stores and posts.
        const Row saved =
            contacts.save({{"type", c.type}, {"name", "Sipho"}, {"opening_balance", "9.99"}}, m(c.balance));
        const std::string id = saved["id"];
        // Journal amounts are unsigned: -50.00 is posted as 50.00 with the two sides swapped.
        const std::string size = m(c.balance).abs().toString();
        EXPECT_EQ(saved["opening_balance"], c.balance);
        using L = std::tuple<std::string, std::string, std::string, SqlValue>;
        // The control line comes first and names the contact; the equity line that balances it has
        // a null contact.
        const L control{c.control, c.controlDebit ? size : "0.00", c.controlDebit ? "0.00" : size, id};
        const L equity{"3000", c.controlDebit ? "0.00" : size, c.controlDebit ? size : "0.00", nullptr};
        EXPECT_EQ(openingLines(id), (std::vector<L>{control, equity})) << c.type << " " << c.balance;
    }

    // The cases share one name and one date, so whichever entry comes back will do for the memo
    // and date checks.
    const Row entry = temp.store().list("journal_entries", {.limit = 1}).at(0);
    EXPECT_EQ(entry["memo"], "Opening balance - Sipho");
    EXPECT_EQ(entry["entry_date"], dates::iso(dates::today()));
    const Rows audit = temp.store().query("SELECT user_id FROM audit_logs WHERE entity = 'contacts'");
    // One audit row for each of the four saved cases.
    ASSERT_EQ(audit.size(), 4u);
    EXPECT_EQ(audit[0]["user_id"], "user-5");
}

TEST_F(ContactServiceTest, ZeroBalanceAndExistingContactsPostNothing) {
    const Row fresh = contacts.save({{"name", "Lindiwe"}});
    EXPECT_EQ(fresh["type"], "customer");
    EXPECT_EQ(fresh["opening_balance"], "0.00");

    Row edited = fresh;
    edited["name"] = "Lindiwe Dlamini";
    edited["opening_balance"] = "120.00";
    // Once a contact is stored, the 300.00 argument is ignored: the row's 120.00 is kept as a
    // plain field and no entry is written.
    const Row saved = contacts.save(edited, m("300.00"));
    EXPECT_EQ(saved["name"], "Lindiwe Dlamini");
    EXPECT_EQ(saved["opening_balance"], "120.00");
    EXPECT_TRUE(temp.store().list("journal_entries").empty());

    // An id that names no stored contact is a new contact.
    const Row imported = contacts.save({{"id", LocalStore::newId()}, {"name", "Imported"}}, m("10.00"));
    EXPECT_EQ(openingLines(imported["id"]).size(), 2u);
}

TEST_F(ContactServiceTest, MissingEquityAccountSavesNoContact) {
    // Without account 3000 the opening entry has no balancing side. The save must fail as a whole
    // and leave neither contact nor entry.
    temp.store().softDelete("accounts", ids.at("3000"));
    EXPECT_THROW(contacts.save({{"name", "Nomsa"}}, m("80.00")), StateError);
    EXPECT_TRUE(temp.store().list("contacts").empty());
    EXPECT_TRUE(temp.store().list("journal_entries").empty());
}

// The 999.00 documents must not count, and one that slipped in would show at once. Customer: 100 +
// (80 - 30) + 20 = 170. Supplier: -(460 - 60) = -400. Both: 50 - 70 = -20. A contact whose
// documents are fully paid has no key at all, so callers must not expect a zero there.
TEST_F(ContactServiceTest, BalancesSumOpenInvoicesDebitNotesAndBills) {
    const std::string customer = contact("Customer");
    const std::string supplier = contact("Supplier", "supplier");
    const std::string both = contact("Both");
    const std::string settled = contact("Settled");
    document("invoice", "sent", customer, "2026-01-01", nullptr, "100.00");
    document("invoice", "partial", customer, "2026-01-01", nullptr, "80.00", "30.00");
    document("debit_note", "sent", customer, "2026-01-01", nullptr, "20.00");
    document("credit_note", "sent", customer, "2026-01-01", nullptr, "999.00");
    document("invoice", "draft", customer, "2026-01-01", nullptr, "999.00");
    document("invoice", "void", customer, "2026-01-01", nullptr, "999.00");
    temp.store().softDelete("documents",
                            document("invoice", "sent", customer, "2026-01-01", nullptr, "999.00")["id"]);
    document("bill", "partial", supplier, "2026-01-01", nullptr, "460.00", "60.00");
    document("invoice", "sent", both, "2026-01-01", nullptr, "50.00");
    document("bill", "sent", both, "2026-01-01", nullptr, "70.00");
    document("invoice", "paid", settled, "2026-01-01", nullptr, "40.00", "40.00");
    document("invoice", "sent", std::nullopt, "2026-01-01", nullptr, "999.00");

    const auto balances = contacts.balances();
    EXPECT_EQ(balances.size(), 3u);
    EXPECT_EQ(balances.at(customer), m("170.00"));
    EXPECT_EQ(balances.at(supplier), m("-400.00"));
    EXPECT_EQ(balances.at(both), m("-20.00"));
    EXPECT_FALSE(balances.contains(settled));
}

} // namespace
