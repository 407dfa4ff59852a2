/*
 * Checks how journal entries are validated, posted and reversed, against a temporary database made
 * afresh for each test. Drafts are either validated directly, to see the full list of messages, or
 * posted, to see which rows are written. Refusals are checked twice over where it matters: by the
 * exception, and by the tables staying as they were.
 */
#include "core/accounting/journal_service.h"
#include "core/accounting/unbalanced_entry_exception.h"
#include "core/utils/app_exception.h"

#include "support/temp_database.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

Money m(const char* text) {
    return Money::parse(text);
}

JournalLineDraft dr(const std::string& account, const char* amount) {
    return {account, m(amount), Money()};
}
JournalLineDraft cr(const std::string& account, const char* amount) {
    return {account, Money(), m(amount)};
}

class JournalServiceTest : public ::testing::Test {
protected:
    // Fills every field but the lines and the date with fixed values, which later tests look for
    // in the stored rows.
    JournalEntryDraft draft(std::vector<JournalLineDraft> lines, Date date = dates::fromYmd(2026, 5, 10)) {
        return {date, std::move(lines), "memo", "manual", "src-1", std::nullopt};
    }

    void closeYear(const char* name, const char* start, const char* end) {
        // Saved straight to the store, so a year can be closed at any point in a test, also after
        // entries were posted in it.
        temp.store().save("fiscal_years",
                          {{"name", name}, {"start_date", start}, {"end_date", end}, {"status", "closed"}});
    }

    std::vector<std::string> messagesOf(const JournalEntryDraft& d) {
        try {
            journal.post(d);
        } catch (const UnbalancedEntryException& e) {
            return e.messages();
        }
        // An empty list means the entry was posted, so `ElementsAre` with a message fails in that
        // case.
        return {};
    }

    TempDatabase temp;
    // Declared after `temp`, whose store it uses; the user id is expected again in `created_by`
    // and in the audit row.
    JournalService journal{temp.store(), std::string("user-7")};
};

TEST_F(JournalServiceTest, ValidationGathersEveryMessage) {
    // No lines means 0.00 on both sides, so the balance message does not appear; the single 10.00
    // debit below earns both.
    EXPECT_THAT(draft({}).validate(), ElementsAre("A journal entry needs at least two lines."));
    EXPECT_THAT(draft({dr("a", "10.00")}).validate(),
                ElementsAre("A journal entry needs at least two lines.",
                            "Debits (10.00) must equal credits (0.00)."));
    EXPECT_THAT(
        draft({{"a", m("-5.00"), m("5.00")}, cr("b", "5.00")}).validate(),
        ElementsAre("Line 1: amounts cannot be negative.", "Debits (-5.00) must equal credits (10.00)."));
    // Both columns total 5.00, so only the lines are at fault. A typed "0.00" counts as no amount,
    // just like an empty `Money()`.
    EXPECT_THAT(draft({{"a", m("5"), m("5")}, {"b", Money(), Money()}, cr("c", "0.00")}).validate(),
                ElementsAre("Line 1: use either a debit or a credit, not both.", "Line 2: enter an amount.",
                            "Line 3: enter an amount."));

    const auto refused = draft({dr("a", "100.00"), cr("b", "90.00")});
    try {
        journal.post(refused);
        // Reached only if `post` did not throw; without it the test would pass silently.
        FAIL();
    } catch (const UnbalancedEntryException& e) {
        EXPECT_STREQ(e.what(), "Debits (100.00) must equal credits (90.00).");
    }
    // A refused draft must leave no entry row behind.
    EXPECT_TRUE(temp.store().query("SELECT * FROM journal_entries").empty());
}

TEST_F(JournalServiceTest, LinesPastTheEntryLimitAreRefused) {
    EXPECT_THAT(draft({dr("a", "1,000,000,000,000.00"), cr("b", "999,999,999,999.99"), cr("c", "0.01")})
                    .validate(),
                ElementsAre("Line 1: Amounts above 999,999,999,999.99 are not accepted."));
    // Exactly the limit is still accepted.
    EXPECT_THAT(draft({dr("a", "999,999,999,999.99"), cr("b", "999,999,999,999.99")}).validate(), IsEmpty());
    // The entry's total is held to the same limit as each of its lines.
    EXPECT_THAT(draft({dr("a", "999,999,999,999.99"), dr("b", "0.01"), cr("c", "999,999,999,999.99"),
                       cr("d", "0.01")})
                    .validate(),
                ElementsAre("Amounts above 999,999,999,999.99 are not accepted."));

    // Two receipts that together pass the range of a count would leave the balances unreadable.
    EXPECT_THROW(journal.post(draft({dr("a", "92,233,720,368,547,758.07"), cr("b", "92,233,720,368,547,758.07")})),
                 UnbalancedEntryException);
    EXPECT_TRUE(temp.store().query("SELECT * FROM journal_entries").empty());
}

TEST_F(JournalServiceTest, PostWritesEntryAndNumberedLines) {
    // Two debits against one credit, so the total of 100.00 is the sum of one side, not of all
    // three lines.
    const Row entry = journal.post(draft({dr("cash", "60.00"), dr("bank", "40.00"), cr("sales", "100.00")}));
    EXPECT_EQ(entry["entry_date"], "2026-05-10");
    EXPECT_EQ(entry["total_amount"], "100.00");
    EXPECT_EQ(entry["status"], "posted");
    EXPECT_EQ(entry["source_type"], "manual");
    EXPECT_EQ(entry["source_id"], "src-1");
    EXPECT_EQ(entry["created_by"], "user-7");
    // The date without dashes, then six upper-case hex digits that differ between entries, hence a
    // pattern rather than a fixed text.
    EXPECT_TRUE(
        std::regex_match(entry["entry_number"].get<std::string>(), std::regex("JE-20260510-[0-9A-F]{6}")));

    const Rows lines = temp.store().query("SELECT * FROM journal_lines ORDER BY line_no");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["account_id"], "cash");
    // The unused side is stored as "0.00", not as null.
    EXPECT_EQ(lines[0]["credit"], "0.00");
    // Numbering starts at 1, so the third line holds 3.
    EXPECT_EQ(lines[2]["line_no"], 3);
    EXPECT_EQ(lines[2]["credit"], "100.00");
    EXPECT_EQ(lines[2]["entry_id"], entry["id"]);

    const Rows audit = temp.store().query("SELECT * FROM audit_logs");
    // One audit row for the entry as a whole, none for its lines.
    ASSERT_EQ(audit.size(), 1u);
    EXPECT_EQ(audit[0]["entity"], "journal_entries");
    EXPECT_EQ(audit[0]["user_id"], "user-7");
}

TEST_F(JournalServiceTest, ClosedYearRefusesItsOwnDaysOnly) {
    closeYear("FY2025", "2025-04-01", "2026-03-31");
    // This year has no status given and must count as open.
    temp.store().save("fiscal_years", {{
                                           "name",
                                           "Open",
                                       },
                                       {"start_date", "2026-04-01"},
                                       {"end_date", "2027-03-31"}});
    const auto lines = std::vector{dr("a", "1.00"), cr("b", "1.00")};
    // The first and last day of the year both belong to it, so the range is closed at each end.
    for (const Date day : {dates::fromYmd(2025, 4, 1), dates::fromYmd(2026, 3, 31)})
        EXPECT_THAT(messagesOf(draft(lines, day)),
                    ElementsAre("The fiscal year \"FY2025\" is closed. Choose a later date."));
    EXPECT_NO_THROW(journal.post(draft(lines, dates::fromYmd(2026, 4, 1))));
    // The day before FY2025 starts lies in no stored year, and that does not block posting.
    EXPECT_NO_THROW(journal.ensurePeriodOpen(dates::fromYmd(2025, 3, 31)));
    EXPECT_THROW(journal.ensurePeriodOpen(dates::fromYmd(2025, 12, 1)), UnbalancedEntryException);
}

TEST_F(JournalServiceTest, ReverseMirrorsTheLinesAndMarksTheOriginal) {
    JournalEntryDraft original =
        draft({dr("cash", "25.00"), cr("sales", "25.00")}, dates::fromYmd(2024, 6, 1));
    // Set on one line each, to show below which of the two a reversal carries over.
    original.lines[0].memo = "line memo";
    original.lines[1].contactId = "cust-1";
    const Row entry = journal.post(original);
    // The original's year is closed; the reversal is dated today, which is open.
    closeYear("FY2024", "2024-04-01", "2025-03-31");

    const Row reversal =
        journal.reverse(entry["id"], "Reversal of " + entry["entry_number"].get<std::string>());
    EXPECT_EQ(reversal["entry_date"], JournalService::dateOnly(dates::today()));
    EXPECT_EQ(reversal["source_type"], "reversal");
    // The source id is taken over from the original, though the source type changes to "reversal".
    EXPECT_EQ(reversal["source_id"], "src-1");
    EXPECT_EQ(reversal["reverses_id"], entry["id"]);
    EXPECT_EQ(reversal["memo"], "Reversal of " + entry["entry_number"].get<std::string>());

    const Rows lines = temp.store().query("SELECT * FROM journal_lines WHERE entry_id = ? ORDER BY line_no",
                                          {reversal["id"]});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["account_id"], "cash");
    // The 25.00 that was a debit to cash is now a credit, with accounts in the same line order.
    EXPECT_EQ(lines[0]["credit"], "25.00");
    // The line's memo is dropped, while its contact stays, as the next lines show.
    EXPECT_TRUE(lines[0]["memo"].is_null());
    EXPECT_EQ(lines[1]["debit"], "25.00");
    EXPECT_EQ(lines[1]["contact_id"], "cust-1");

    // The original is kept and only its status changes; its lines still count against the
    // reversal's.
    EXPECT_EQ((*temp.store().find("journal_entries", entry["id"]))["status"], "reversed");
    const Rows voids = temp.store().query("SELECT * FROM audit_logs WHERE event = 'void'");
    ASSERT_EQ(voids.size(), 1u);
    // The text given to `reverse` serves twice: as the reversal's memo and as the reason in the
    // audit details, which are stored as JSON text.
    EXPECT_EQ(Row::parse(voids[0]["details"].get<std::string>())["reason"],
              "Reversal of " + entry["entry_number"].get<std::string>());

    try {
        journal.reverse(entry["id"], "again");
        FAIL();
    } catch (const StateError& e) {
        EXPECT_STREQ(e.what(), "This entry has already been reversed.");
    }
    // A reversal is itself a posted entry, so it can be reversed once in turn.
    EXPECT_NO_THROW(journal.reverse(reversal["id"], "undo the undo"));
}

TEST_F(JournalServiceTest, ReverseRefusesUnknownEntriesAndClosedToday) {
    try {
        journal.reverse("nope", "x");
        FAIL();
    } catch (const StateError& e) {
        EXPECT_STREQ(e.what(), "Journal entry not found.");
    }
    const Row entry = journal.post(draft({dr("a", "1.00"), cr("b", "1.00")}));
    const std::string today = JournalService::dateOnly(dates::today());
    // A year one day long, covering only today, closes the date a reversal would get.
    closeYear("Now", today.c_str(), today.c_str());
    EXPECT_THROW(journal.reverse(entry["id"], "x"), UnbalancedEntryException);
    // The refusal must come before anything is changed: the original is still "posted" and no
    // second entry exists.
    EXPECT_EQ((*temp.store().find("journal_entries", entry["id"]))["status"], "posted");
    EXPECT_EQ(temp.store().query("SELECT * FROM journal_entries").size(), 1u);
}

TEST(JournalServiceStatic, DatesAndEntryNumbers) {
    // The year is padded to four digits, which keeps dates in order when compared as text.
    EXPECT_EQ(JournalService::dateOnly(dates::fromYmd(987, 3, 4)), "0987-03-04");
    const std::regex form("JE-20250314-[0-9A-F]{6}");
    // The suffix varies, so many draws are tried: a value with leading zeros must still fill six
    // digits.
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(std::regex_match(JournalService::newEntryNumber(dates::fromYmd(2025, 3, 14)), form));
}

} // namespace
