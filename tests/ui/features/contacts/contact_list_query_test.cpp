/*
 * Checks the query behind the contacts list directly on a temporary database, without a screen. It
 * covers the order of names, reading page by page, the filter by kind, literal and case-blind
 * search, the open balance worked out from documents, and the test for whether there are contacts
 * at all. The names() helper walks the pages by handing the last row of one back as the starting
 * point of the next, so the order and the paging are checked together.
 */
#include "features/contacts/data/contact_list_query.h"

#include "core/money/money.h"

#include "support/temp_database.h"

#include <gtest/gtest.h>

namespace {

// Contacts saved as rows, with names that tie but for case and that hold the search's
// own wildcard and quote characters.
class ContactListQueryTest : public ::testing::Test {
protected:
    // Saves eight contacts, of which six are listed: one is inactive and one soft-deleted.
    // "Big_Box" and "Bigger Box" stand side by side so that an underscore taken as a wildcard
    // would show up as an extra match.
    ContactListQueryTest() {
        acme = contact("acme Stores", "customer", "orders@acme.co.sz", "7612 3456");
        contact("Acme stores", "supplier");
        contact("O'Brien & Sons", "both");
        contact("100% Timber", "customer");
        contact("Big_Box", "supplier", nullptr, "2404 1111");
        contact("Bigger Box", "customer");
        contact("Sleeping Client", "customer", nullptr, nullptr, 0);
        store().softDelete("contacts", contact("Gone Ltd", "customer"));
    }

    LocalStore& store() { return database.store(); }

    // A null email or phone is stored as SQL null, not as an empty text. Returns the id of the
    // saved row.
    std::string contact(const char* name, const char* type, const char* email = nullptr, const char* phone = nullptr,
                        int active = 1) {
        return store().save("contacts", {{"name", name},
                                         {"type", type},
                                         {"email", email ? SqlValue(email) : SqlValue()},
                                         {"phone", phone ? SqlValue(phone) : SqlValue()},
                                         {"is_active", active}})["id"];
    }

    // Every matching contact's name, read `page` rows at a time.
    std::vector<std::string> names(int page, const QString& kind = "all", const QString& search = "") {
        std::vector<std::string> result;
        Rows rows = ContactListQuery::contacts(store(), kind, search, nullptr, page);
        while (!rows.empty()) {
            EXPECT_LE(static_cast<int>(rows.size()), page);
            for (const Row& row : rows)
                result.push_back(row["name"]);
            // The last row read marks where the next page starts. The query finishes before its
            // result replaces rows, so the pointer into the old page holds for the whole call. The
            // loop ends on an empty page, so the query must move past the given row or it would
            // never stop.
            rows = ContactListQuery::contacts(store(), kind, search, &rows.back(), page);
        }
        return result;
    }

    TempDatabase database;
    std::string acme;
};

// Pages of 1 and of 2 both break between the two tied names. A position kept by name alone would
// skip or repeat one of them there, so the id has to be part of it.
TEST_F(ContactListQueryTest, ActiveContactsInNameOrderWithoutRegardToCaseReadAPageAtATime) {
    std::vector<std::string> expected = {"100% Timber", "acme Stores", "Acme stores", "Big_Box", "Bigger Box",
                                         "O'Brien & Sons"};
    // The two that tie but for case come by id.
    const Rows tied = store().query("SELECT name FROM contacts WHERE name LIKE 'acme stores' ORDER BY id");
    // LIKE ignores the case of A to Z, so it brings back both spellings. Their order depends on
    // ids given at saving, so it is read from the store and put over the two places filled in
    // above.
    expected[1] = tied[0]["name"];
    expected[2] = tied[1]["name"];
    // 6 rows: pages of 1, of 2 and 3 that end exactly on the last row, and one larger than the list.
    for (const int page : {1, 2, 3, 6, 100})
        EXPECT_EQ(names(page), expected) << page;
}

TEST_F(ContactListQueryTest, KindAndSearchTakeTheirTextLiterally) {
    struct Case {
        const char* kind;
        const char* search;
        std::vector<std::string> expected;
    };
    // A contact of kind "both" answers to customer and supplier alike. "%" and "_" find just the
    // names that contain them, and a lone quote mark finds nothing and breaks nothing. "stores
    // orders" takes one word from the name and one from the email. Kind and search must both hold,
    // so "2404" finds Big_Box as a supplier but not as a customer. The inactive and the deleted
    // contact stay out even when searched by name.
    const std::vector<Case> cases = {
        {"customer", "", {"100% Timber", "acme Stores", "Bigger Box", "O'Brien & Sons"}},
        {"supplier", "", {"Acme stores", "Big_Box", "O'Brien & Sons"}},
        {"all", "%", {"100% Timber"}},
        {"all", "_", {"Big_Box"}},
        {"all", "big_", {"Big_Box"}},
        {"all", "o'brien", {"O'Brien & Sons"}},
        {"all", "\"", {}},
        {"all", "ORDERS@acme", {"acme Stores"}},
        {"all", "stores orders", {"acme Stores"}},
        {"all", "3456", {"acme Stores"}},
        {"supplier", "2404", {"Big_Box"}},
        {"customer", "2404", {}},
        {"all", "sleeping", {}},
        {"all", "gone", {}},
    };
    for (const Case& c : cases) {
        // Read once as a single page and once row by row, since the filters must hold on the later
        // pages as well.
        EXPECT_EQ(names(100, c.kind, c.search), c.expected) << c.kind << " / " << c.search;
        EXPECT_EQ(names(1, c.kind, c.search), c.expected) << c.kind << " / " << c.search;
    }
}

// The screen hands on the typed text in lower case; stored capitals of any alphabet meet it.
TEST_F(ContactListQueryTest, SearchFoldsCapitalsBeyondAToZ) {
    // SQLite's own lower() and LIKE fold just A to Z by default, so these names need folding of
    // their own. Accents still count: "ecole" does not find "ÉCOLE".
    contact("ÉCOLE Mbabane", "customer");
    contact("ÆRØ ÖLHUS", "supplier");
    contact("ΑΘΗΝΑ Traders", "customer");
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"ÉCOLE Mbabane", {"ÉCOLE Mbabane"}},
        {"école mbabane", {"ÉCOLE Mbabane"}},
        {"ærø öl", {"ÆRØ ÖLHUS"}},
        {"αθηνα", {"ΑΘΗΝΑ Traders"}},
        {"ecole", {}},
    };
    for (const auto& [search, expected] : cases)
        EXPECT_EQ(names(100, "all", QString::fromUtf8(search)), expected) << search;
}

TEST_F(ContactListQueryTest, RowsCarryTheShownColumnsAndTheOpenBalance) {
    const std::string supplier = contact("Mbabane Wholesale", "supplier");
    const auto document = [&](const char* type, const std::string& contactId, const char* status, const char* total,
                              const char* paid) {
        // Writes the row directly, with no posting to the ledger, so the balances below can come
        // from the documents' totals and paid amounts alone.
        store().save("documents", {{"doc_type", type},
                                   {"number", "N-1"},
                                   {"issue_date", "2026-12-01"},
                                   {"contact_id", contactId},
                                   {"status", status},
                                   {"total", total},
                                   {"amount_paid", paid}});
    };
    // Only the first two count for acme: 115.00, and 20.00 less 5.50, which is 14.50, make 129.50.
    // The draft, the void invoice and the quotation carry 999.00 so that any of them slipping in
    // would be plain.
    document("invoice", acme, "sent", "115.00", "0");
    document("debit_note", acme, "partial", "20.00", "5.50");
    document("invoice", acme, "draft", "999.00", "0");
    document("invoice", acme, "void", "999.00", "0");
    document("quotation", acme, "sent", "999.00", "0");
    // A bill counts against the business: 50.00 less 10.00 gives -40.00. The paid invoice adds
    // 70.00 less 70.00, which is nothing.
    document("bill", supplier, "sent", "50.00", "10.00");
    document("invoice", supplier, "paid", "70.00", "70.00");

    const Rows rows = ContactListQuery::contacts(store(), "all", "", nullptr, 100);
    std::map<std::string, std::string> balances;
    for (const Row& row : rows)
        balances[row["name"]] = row["balance"];
    EXPECT_EQ(Money::parse(balances.at("acme Stores")), Money::parse("129.50"));
    EXPECT_EQ(Money::parse(balances.at("Mbabane Wholesale")), Money::parse("-40.00"));
    // A contact without documents has a balance of zero.
    EXPECT_EQ(Money::parse(balances.at("Big_Box")), Money());
    EXPECT_TRUE(rows.front().contains("email"));
    // Columns the list does not show are left out of its rows, so code that needs the notes or the
    // address has to read the contact itself.
    EXPECT_FALSE(rows.front().contains("notes"));
    EXPECT_FALSE(rows.front().contains("address"));
}

TEST_F(ContactListQueryTest, AnyCountsInactiveContactsButNotDeletedOnes) {
    EXPECT_TRUE(ContactListQuery::any(store()));
    TempDatabase empty;
    EXPECT_FALSE(ContactListQuery::any(empty.store()));
    // A single inactive contact is enough for true, although the list itself would be empty;
    // deleting it brings back false. That is the difference between "nothing matches" and "nothing
    // yet".
    const std::string id = empty.store().save("contacts", {{"name", "Resting"}, {"is_active", 0}})["id"];
    EXPECT_TRUE(ContactListQuery::any(empty.store()));
    empty.store().softDelete("contacts", id);
    EXPECT_FALSE(ContactListQuery::any(empty.store()));
}

} // namespace
