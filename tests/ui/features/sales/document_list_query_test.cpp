/*
 * Checks the order, paging and search of the document list query against rows saved in a temporary
 * database. The fixture's invoices are placed so that sorting the numbers as text, or paging by
 * date and number alone, would give a wrong list. numbers() reads page after page, handing the
 * last row of one to the next call as its starting point, so the page size must not change the
 * result.
 */
#include "features/sales/data/document_list_query.h"

#include "support/temp_database.h"

#include <gtest/gtest.h>

namespace {

// Invoices saved as rows, some on the same day, numbered on both sides of 99,999.
class DocumentListQueryTest : public ::testing::Test {
protected:
    DocumentListQueryTest() {
        acme = store().save("contacts", {{"name", "Acme Timber"}, {"type", "customer"}})["id"];
        invoice("INV-99999", "2026-12-01", acme);
        invoice("INV-100000", "2026-12-01", nullptr);
        invoice("INV-00042", "2026-12-01", acme);
        invoice("INV-100001", "2026-11-30", nullptr);
        invoice("INV-07", "2026-12-02", nullptr);
        // Two of the same number on one day still come in a fixed order, one each.
        invoice("INV-500", "2026-11-01", nullptr);
        invoice("INV-500", "2026-11-01", nullptr);
        // The bill has the newest date of all, so it would head the list if the type filter let it
        // through.
        store().save("documents", {{"doc_type", "bill"}, {"number", "BILL-1"}, {"issue_date", "2026-12-03"}});
    }

    LocalStore& store() { return database.store(); }

    void invoice(const char* number, const char* issued, const SqlValue& contact) {
        store().save("documents",
                     {{"doc_type", "invoice"}, {"number", number}, {"issue_date", issued}, {"contact_id", contact}});
    }

    // Every matching invoice, read `page` rows at a time.
    std::vector<std::string> numbers(int page, const QString& search = "") {
        std::vector<std::string> result;
        Rows rows = DocumentListQuery::documents(store(), "invoice", search, nullptr, page);
        while (!rows.empty()) {
            for (const Row& row : rows)
                result.push_back(row["number"]);
            // A short page is the last one; when the final page is full, the next read comes back
            // empty and ends the loop.
            if (static_cast<int>(rows.size()) < page)
                break;
            // The pointer leads into the old rows, which live until the call has returned and its
            // result is assigned.
            rows = DocumentListQuery::documents(store(), "invoice", search, &rows.back(), page);
        }
        return result;
    }

    TempDatabase database;
    std::string acme;
};

TEST_F(DocumentListQueryTest, NewestDateFirstThenTheHigherNumberByItsNumericPart) {
    const std::vector<std::string> expected = {"INV-07",     "INV-100000", "INV-99999", "INV-00042",
                                               "INV-100001", "INV-500",    "INV-500"};
    EXPECT_EQ(numbers(100), expected);
    // Each of these sizes puts a page break between the two INV-500 rows; size 3, for one, reads
    // three, three and one.
    for (const int page : {1, 2, 3})
        EXPECT_EQ(numbers(page), expected) << page;
}

TEST_F(DocumentListQueryTest, SearchFindsNumberAndContactJoinedByABlankWithoutRegardToCase) {
    struct Case {
        const char* search;
        std::vector<std::string> expected;
    };
    // "9999 ACME timber" matches across the blank in "INV-99999 Acme Timber", while "timber inv"
    // fails because the number comes first. A percent sign is looked for as itself and not as a
    // wildcard.
    const std::vector<Case> cases = {
        {"acme", {"INV-99999", "INV-00042"}},
        {"9999 ACME timber", {"INV-99999"}},
        {"inv-1000", {"INV-100000", "INV-100001"}},
        {"timber inv", {}},
        {"%", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numbers(100, c.search), c.expected) << c.search;
        EXPECT_EQ(numbers(1, c.search), c.expected) << c.search;
    }
}

TEST_F(DocumentListQueryTest, RowsCarryTheShownColumnsAndTheContactsName) {
    const Rows rows = DocumentListQuery::documents(store(), "invoice", "INV-00042", nullptr, 10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front()["contact_name"], "Acme Timber");
    EXPECT_EQ(rows.front()["status"], "draft");
    EXPECT_TRUE(rows.front().contains("id"));
    EXPECT_FALSE(rows.front().contains("notes"));
}

} // namespace
