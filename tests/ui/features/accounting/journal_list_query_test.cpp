#include "features/accounting/data/journal_list_query.h"

#include "support/temp_database.h"

#include <gtest/gtest.h>

namespace {

// Journal entries saved as rows, several on one day and made at one moment, with
// descriptions that hold the search's own wildcard and quote characters.
class JournalListQueryTest : public ::testing::Test {
protected:
    JournalListQueryTest() {
        entry("JE-1", "2026-11-30", "2026-11-30T08:00:00.000Z", "Opening");
        entry("JE-2", "2026-12-01", "2026-12-01T08:00:00.000Z", "Rent 100% paid");
        entry("JE-3", "2026-12-01", "2026-12-01T09:00:00.000Z", "Owner's draw");
        entry("JE-4", "2026-12-01", "2026-12-01T09:00:00.000Z", "Petty_cash");
        entry("JE-5", "2026-12-01", "2026-12-01T09:00:00.000Z", nullptr);
        entry("JE-6", "2026-12-02", "2026-11-01T09:00:00.000Z", "Late entry of an early day");
        // As a deleted entry pulled from the server stands; the program itself never deletes one.
        database.db().execute("UPDATE journal_entries SET deleted_at = created_at WHERE id = ?",
                              {entry("JE-7", "2026-12-03", "2026-12-03T09:00:00.000Z", "Gone")});
    }

    LocalStore& store() { return database.store(); }

    // The row store stamps its own times, so the made time is set afterwards.
    std::string entry(const char* number, const char* date, const char* made, const char* memo) {
        const std::string id = store().save("journal_entries", {{"entry_number", number},
                                                                {"entry_date", date},
                                                                {"memo", memo ? SqlValue(memo) : SqlValue()}})["id"];
        database.db().execute("UPDATE journal_entries SET created_at = ? WHERE id = ?", {made, id});
        return id;
    }

    std::vector<std::string> numbers(int page, const QString& search = "") {
        std::vector<std::string> result;
        Rows rows = JournalListQuery::entries(store(), search, nullptr, page);
        while (!rows.empty()) {
            EXPECT_LE(static_cast<int>(rows.size()), page);
            for (const Row& row : rows)
                result.push_back(row["entry_number"]);
            rows = JournalListQuery::entries(store(), search, &rows.back(), page);
        }
        return result;
    }

    TempDatabase database;
};

TEST_F(JournalListQueryTest, NewestDateFirstThenTheLaterMadeReadAPageAtATime) {
    // JE-3, JE-4 and JE-5 tie on date and time and come by id, highest first.
    Rows tied = store().query("SELECT entry_number FROM journal_entries WHERE created_at = "
                              "'2026-12-01T09:00:00.000Z' ORDER BY id DESC");
    const std::vector<std::string> expected = {"JE-6", tied[0]["entry_number"], tied[1]["entry_number"],
                                               tied[2]["entry_number"], "JE-2", "JE-1"};
    for (const int page : {1, 2, 3, 6, 100})
        EXPECT_EQ(numbers(page), expected) << page;
}

TEST_F(JournalListQueryTest, SearchOverNumberAndDescriptionTakesItsTextLiterally) {
    struct Case {
        const char* search;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"%", {"JE-2"}},        {"_", {"JE-4"}},     {"owner's", {"JE-3"}}, {"\"", {}},
        {"je-3 OWNER", {"JE-3"}}, {"je-5", {"JE-5"}}, {"gone", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numbers(1, c.search), c.expected) << c.search;
        EXPECT_EQ(numbers(100, c.search), c.expected) << c.search;
    }
}

} // namespace
