/*
 * Checks the closing of a fiscal year from end to end: a year row is saved straight into the
 * store, entries are posted, and close then books a closing entry, marks the year closed and adds
 * the following year. Results are read back from the store and the reports as well as from the row
 * that close returns. Posted amounts are signed, positive for a debit and negative for a credit,
 * so income builds up as a negative balance. Whether a year may be closed depends on the manual
 * clock, not on the real date.
 */
#include "core/services/year_end_service.h"

#include "core/accounting/unbalanced_entry_exception.h"
#include "core/services/books_fixture.h"
#include "core/utils/app_exception.h"
#include "core/utils/fernhollow_exception.h"

#include "support/manual_clock.h"

#include <gtest/gtest.h>

namespace {

class YearEndServiceTest : public BooksFixture {
protected:
    // Writes the row directly, without the service, and gives no status; the tests rely on such a
    // year counting as open. The returned id is what close expects.
    std::string fiscalYear(const std::string& name, const std::string& start, const std::string& end) {
        return temp.store().save("fiscal_years",
                                 {{"name", name}, {"start_date", start}, {"end_date", end}})["id"];
    }

    // Turns the outcome of close into one string, so a test can compare success and refusal in the
    // same way. Only FernhollowException is caught; another exception type escapes and fails the
    // test.
    std::string closingMessage(const std::string& yearId) {
        try {
            yearEnd.close(yearId);
        } catch (const FernhollowException& e) {
            return e.what();
        }
        return "closed";
    }

    // (code, debit, credit) of the closing entry's lines.
    std::vector<std::tuple<std::string, std::string, std::string>> closingLines(const Row& year) {
        std::vector<std::tuple<std::string, std::string, std::string>> lines;
        // The order by line_no matters: the tests compare whole vectors, so they also fix the
        // sequence of the lines, with retained earnings last.
        for (const auto& line : temp.store().query("SELECT a.code, jl.debit, jl.credit FROM journal_lines jl "
                                                   "JOIN accounts a ON a.id = jl.account_id "
                                                   "WHERE jl.entry_id = ? ORDER BY jl.line_no",
                                                   {year["closing_entry_id"]}))
            lines.emplace_back(line["code"], line["debit"], line["credit"]);
        return lines;
    }

    // Noon, so the local date is the same in every time zone within 12 hours of UTC.
    ManualClock clock{ManualClock::utc(dates::fromYmd(2031, 3, 30), std::chrono::hours(12))};
    JournalService userJournal{temp.store(), std::string("user-9")};
    // Members are built in declaration order, so clock and userJournal must stay above yearEnd,
    // which is constructed from them. The same user id goes to the journal and to the service, and
    // the first test looks for it in created_by of the entry and in the audit row.
    YearEndService yearEnd{temp.store(), accounts, userJournal, reports, clock, std::string("user-9")};
};

TEST_F(YearEndServiceTest, ClosingMovesIncomeAndExpensesIntoRetainedEarningsAndOpensTheNextYear) {
    const std::string year = fiscalYear("FY 2025/2026", "2025-04-01", "2026-03-31");
    // One day before the year starts. This sale must stay out of the closing entry, and it comes
    // back below as the 10000.00 of current earnings.
    post("2025-03-31", {{"1010", "10000.00"}, {"4000", "-10000.00"}});
    post("2025-04-01", {{"1010", "5000.00"}, {"3000", "-5000.00"}}, "opening");
    post("2025-05-10", {{"1100", "1150.00"},
                        {"4000", "-1000.00"},
                        {"2100", "-150.00"},
                        {"5000", "600.00"},
                        {"1200", "-600.00"}});
    post("2025-06-01", {{"1010", "500.00"}, {"4100", "-500.00"}});
    post("2025-06-30", {{"6900", "120.50"}, {"1010", "-120.50"}});
    // Dated on the last day of the year, which still counts: account 6000 gets its own closing
    // line of 700.00.
    post("2026-03-31", {{"6000", "700.00"}, {"1010", "-700.00"}});
    // Together with the next entry this brings 4900 back to 25.00 - 25.00 = 0, and an account at
    // zero gets no closing line.
    post("2025-09-01", {{"1010", "25.00"}, {"4900", "-25.00"}});
    post("2025-09-02", {{"4900", "25.00"}, {"1010", "-25.00"}});
    // One day after the year ends, so the 50.00 must not raise the 1000.00 closed out of 4000.
    post("2026-04-01", {{"1010", "50.00"}, {"4000", "-50.00"}});

    const Row closed = yearEnd.close(year);
    EXPECT_EQ(closed["status"], "closed");
    EXPECT_TRUE(closed["closed_at"].is_string());
    const Row entry = *temp.store().find("journal_entries", closed["closing_entry_id"]);
    EXPECT_EQ(entry["entry_date"], "2026-03-31");
    EXPECT_EQ(entry["memo"], "Year-end closing - FY 2025/2026");
    EXPECT_EQ(entry["source_type"], "closing");
    EXPECT_EQ(entry["source_id"], year);
    EXPECT_EQ(entry["created_by"], "user-9");
    using L = std::tuple<std::string, std::string, std::string>;
    // Each account is cleared on the side opposite to its balance. Income is 1000.00 + 500.00 =
    // 1500.00 and expenses are 600.00 + 700.00 + 120.50 = 1420.50, so the profit of 79.50 is
    // credited to 3900 and both sides add up to 1500.00.
    EXPECT_EQ(closingLines(closed), (std::vector<L>{{"4000", "1000.00", "0.00"},
                                                    {"4100", "500.00", "0.00"},
                                                    {"5000", "0.00", "600.00"},
                                                    {"6000", "0.00", "700.00"},
                                                    {"6900", "0.00", "120.50"},
                                                    {"3900", "0.00", "79.50"}}));

    // Every income and expense account of the year now stands at zero.
    for (const auto& row : reports.totals(d("2026-03-31"), {.from = d("2025-04-01"), .includeClosing = true}))
        if (row.isIncomeOrExpense()) {
            EXPECT_TRUE(row.natural().isZero()) << row.code;
        }
    const BalanceSheet sheet = reports.balanceSheet(d("2026-03-31"));
    // Closing one year does not touch earlier ones: what remains is the sale of 2025-03-31, which
    // belongs to no closed year.
    EXPECT_EQ(sheet.currentEarnings, m("10000.00"));
    EXPECT_TRUE(sheet.balanced());

    const Rows audit = temp.store().query("SELECT user_id, details FROM audit_logs WHERE event = 'close' AND "
                                          "entity = 'fiscal_years' AND entity_id = ?",
                                          {year});
    ASSERT_EQ(audit.size(), 1u);
    EXPECT_EQ(audit[0]["user_id"], "user-9");
    EXPECT_TRUE(audit[0]["details"].is_null());

    const Rows next = temp.store().list("fiscal_years", {.where = "id <> ?", .args = {year}});
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0]["name"], "FY 2026/2027");
    EXPECT_EQ(next[0]["start_date"], "2026-04-01");
    EXPECT_EQ(next[0]["end_date"], "2027-03-31");
    EXPECT_EQ(next[0]["status"], "open");

    try {
        post("2025-12-01", {{"6900", "1.00"}, {"1010", "-1.00"}});
        // FAIL returns from the test rather than throwing, so an entry that was wrongly accepted
        // cannot end up in the catch block.
        FAIL();
    } catch (const UnbalancedEntryException& e) {
        EXPECT_STREQ(e.what(), "The fiscal year \"FY 2025/2026\" is closed. Choose a later date.");
    }
    EXPECT_EQ(closingMessage(year), "This year is already closed.");
}

TEST_F(YearEndServiceTest, AYearClosesFromTheStartOfItsLastDayByTheClock) {
    const std::string year = fiscalYear("FY 2030/2031", "2030-04-01", "2031-03-31");
    post("2031-03-01", {{"1010", "50.00"}, {"4000", "-50.00"}});

    // The clock stands at noon on 2031-03-30, one day short of the end date.
    EXPECT_EQ(closingMessage(year), "You can only close a year after it has ended (2031-03-31).");
    EXPECT_EQ((*temp.store().find("fiscal_years", year))["status"], "open");
    // The single entry is the one posted above and the single year is the one saved above, so the
    // refusal left nothing behind.
    EXPECT_EQ(temp.store().list("journal_entries").size(), 1u);
    EXPECT_EQ(temp.store().list("fiscal_years").size(), 1u);

    clock.advance(std::chrono::hours(24)); // the last day
    // The clock now reads noon on 2031-03-31. The end date itself is enough; the day does not have
    // to be over.
    EXPECT_EQ(closingMessage(year), "closed");
}

TEST_F(YearEndServiceTest, MissingOrDeletedYearIsNotFound) {
    const std::string year = fiscalYear("FY 2024/2025", "2024-04-01", "2025-03-31");
    // A soft-deleted year must give the same answer as an id that was never there.
    temp.store().softDelete("fiscal_years", year);
    EXPECT_EQ(closingMessage(year), "Fiscal year not found.");
    EXPECT_EQ(closingMessage("no-such-year"), "Fiscal year not found.");
}

TEST_F(YearEndServiceTest, YearWithoutIncomeOrExpenseBalancesClosesWithoutAnEntry) {
    const std::string year = fiscalYear("FY 2024/2025", "2024-04-01", "2025-03-31");
    post("2024-05-01", {{"1010", "900.00"}, {"3000", "-900.00"}}, "opening");
    post("2024-06-01", {{"6900", "30.00"}, {"1010", "-30.00"}});
    // Reverses the expense of the day before, so 6900 has movements but a balance of zero, while
    // 1010 and 3000 are no income or expense accounts.
    post("2024-06-02", {{"1010", "30.00"}, {"6900", "-30.00"}});

    const Row closed = yearEnd.close(year);
    EXPECT_EQ(closed["status"], "closed");
    EXPECT_TRUE(closed["closing_entry_id"].is_null());
    EXPECT_TRUE(temp.store().list("journal_entries", {.where = "source_type = 'closing'"}).empty());
    // The following year is added even though there was nothing to book.
    EXPECT_EQ(temp.store().list("fiscal_years", {.where = "start_date = '2025-04-01'"}).size(), 1u);
}

TEST_F(YearEndServiceTest, BreakEvenYearHasNoRetainedEarningsLineAndLossYearDebitsIt) {
    const std::string even = fiscalYear("FY 2023/2024", "2023-04-01", "2024-03-31");
    post("2023-05-01", {{"1010", "300.00"}, {"4000", "-300.00"}});
    post("2023-05-02", {{"6900", "300.00"}, {"1010", "-300.00"}});
    using L = std::tuple<std::string, std::string, std::string>;
    // Income of 300.00 equals expenses of 300.00. The two lines already balance, so a line for
    // 3900 would carry zero and is left out.
    EXPECT_EQ(closingLines(yearEnd.close(even)),
              (std::vector<L>{{"4000", "300.00", "0.00"}, {"6900", "0.00", "300.00"}}));

    // Uses the year that the first close added, which shows that it can be posted to and closed
    // like a saved one.
    const Row next = temp.store().list("fiscal_years", {.where = "start_date = '2024-04-01'"}).at(0);
    post("2024-05-01", {{"1010", "100.00"}, {"4000", "-100.00"}});
    post("2024-05-02", {{"5000", "250.00"}, {"1200", "-250.00"}});
    EXPECT_EQ(
        closingLines(yearEnd.close(next["id"])),
        (std::vector<L>{{"4000", "100.00", "0.00"}, {"5000", "0.00", "250.00"}, {"3900", "150.00", "0.00"}}));
}

TEST_F(YearEndServiceTest, FollowingYearStartsTheDayAfterAndIsNotCreatedTwice) {
    const std::string shortYear = fiscalYear("FY odd", "2025-03-16", "2026-03-15");
    yearEnd.close(shortYear);
    const Rows next = temp.store().list("fiscal_years", {.where = "start_date = '2026-03-16'"});
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0]["name"], "FY 2026/2027");
    // The new year runs to a month end. Moving the old end date by twelve months would give
    // 2027-03-15 instead.
    EXPECT_EQ(next[0]["end_date"], "2027-02-28");

    const std::string year = fiscalYear("FY 2023/2024", "2023-04-01", "2024-03-31");
    // Already starts on the day after the year being closed. It is recognised by its start date,
    // as its name differs from the usual pattern.
    fiscalYear("Existing", "2024-04-01", "2025-03-31");
    yearEnd.close(year);
    EXPECT_EQ(temp.store().list("fiscal_years", {.where = "start_date = '2024-04-01'"}).size(), 1u);
}

TEST_F(YearEndServiceTest, MissingRetainedEarningsAccountLeavesTheYearOpen) {
    const std::string year = fiscalYear("FY 2024/2025", "2024-04-01", "2025-03-31");
    post("2024-05-01", {{"1010", "100.00"}, {"4000", "-100.00"}});
    // The 100.00 of income needs a retained earnings line, so the close cannot do without this
    // account.
    temp.store().softDelete("accounts", ids.at("3900"));
    try {
        yearEnd.close(year);
        FAIL();
    } catch (const StateError& e) {
        EXPECT_STREQ(e.what(), "Account 3900 is missing from the chart of accounts.");
    }
    // A failed close must leave no half-done work: the year is still open and no following year
    // exists.
    EXPECT_EQ((*temp.store().find("fiscal_years", year))["status"], "open");
    EXPECT_EQ(temp.store().list("fiscal_years").size(), 1u);
}

} // namespace
