/*
 * Compares the ledger's stored day and month totals, and the statements built on them, with sums
 * taken straight from the journal. One suite makes random postings, pulls, reversals, removals and
 * failed transactions in one growing database and compares both sides after each round. The range
 * suite pushes amounts to the edge of a signed 64-bit count of hundredths. The open suite damages
 * a closed file through a raw connection and expects the next open to restore totals and triggers.
 * The free functions read either side in a fixed row order, so whole result sets can be compared
 * at once.
 */
#include "core/database/ledger_month_totals.h"
#include "core/database/ledger_totals.h"

#include "core/accounting/ledger_repository.h"
#include "core/accounting/sql_amount.h"
#include "core/database/sqlite_connection.h"
#include "core/services/books_fixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>

namespace {

// The statements as they read before the kept totals: straight over every line.
Rows plainSums(LocalStore& store, const Date& asAt, const SumsOptions& options) {
    // `hundredths` returns SQL text, not a number: an expression that turns a stored amount into a
    // count of hundredths, so that 50000000000000000 is summed as 5000000000000000000.
    const auto cents = [](const char* column) { return sql_amount::hundredths(column); };
    std::string sql = "SELECT a.id, a.code, a.name, a.type, a.subtype, SUM(" + cents("jl.debit") + ") AS d, SUM(" +
                      cents("jl.credit") +
                      ") AS c FROM journal_lines jl JOIN journal_entries je ON je.id = jl.entry_id "
                      "JOIN accounts a ON a.id = jl.account_id "
                      "WHERE jl.deleted_at IS NULL AND je.deleted_at IS NULL AND je.entry_date <= ? ";
    // Arguments follow the order of the question marks: the end date first, the start date only
    // once its clause has been added. ISO dates sort as text in date order, so plain comparison is
    // enough.
    SqlArgs args{dates::iso(asAt)};
    if (options.from) {
        sql += "AND je.entry_date >= ? ";
        args.push_back(dates::iso(*options.from));
    }
    // The IS NULL test is needed because NULL <> 'closing' is NULL in SQL, not true; without it
    // every entry without a source type would drop out along with the closing ones.
    if (!options.includeClosing)
        sql += "AND (je.source_type IS NULL OR je.source_type <> 'closing') ";
    // Two accounts sharing a code are put in order by id, since comparing row lists depends on
    // their order.
    return store.query(sql + "GROUP BY a.id ORDER BY a.code, a.id", args);
}

Money plainBalance(LocalStore& store, const std::string& accountId, const Date& asAt) {
    // Unlike plainSums this does not join the accounts, so lines on an id missing from the chart
    // still count. The check with "not-in-the-chart" depends on that.
    const Rows rows = store.query("SELECT SUM(" + sql_amount::hundredths("jl.debit") + ") - SUM(" +
                                      sql_amount::hundredths("jl.credit") +
                                      ") AS bal FROM journal_lines jl JOIN journal_entries je ON je.id = jl.entry_id "
                                      "WHERE jl.deleted_at IS NULL AND je.deleted_at IS NULL AND jl.account_id = ? "
                                      "AND je.entry_date <= ?",
                                  {accountId, dates::iso(asAt)});
    // An aggregate without GROUP BY gives one row even when no line matches, so front() is valid;
    // the balance in it is then NULL.
    return sql_amount::summed(rows.front()["bal"]);
}

Rows keptTotals(LocalStore& store) {
    return store.query("SELECT account_id, entry_date, closing, debit, credit, line_count FROM ledger_totals "
                       "ORDER BY 1, 2, 3");
}

Rows totalsFromLines(LocalStore& store) {
    // The reference is the production query itself, so a match shows that the stored rows kept up
    // with it; plainSums is the check that does not lean on it. The ordering goes by position, so
    // both queries must list their columns in the same order.
    return store.query(LedgerTotals::fromLinesQuery() + " ORDER BY 1, 2, 3");
}

Rows keptMonths(LocalStore& store) {
    return store.query("SELECT month, account_id, closing, debit, credit, line_count FROM ledger_month_totals "
                       "ORDER BY 1, 2, 3");
}

Rows monthsFromDays(LocalStore& store) {
    // Months are measured against the day totals and not the lines, so a match says something
    // about the journal only once the days themselves have matched.
    return store.query(LedgerMonthTotals::fromDayTotalsQuery() + " ORDER BY 1, 2, 3");
}

// Random writes over every road a line or an entry takes into the journal, with the
// statements checked against the plain ones over the lines after each round.
class LedgerTotalsTest : public BooksFixture {
protected:
    // With offsets from pick(60) the dates run from 2025-01-01 to 2025-03-01, which covers two
    // whole months and the first day of a third.
    std::string day(int offset) { return dates::iso(dates::addDays(first, offset)); }

    std::string amount() {
        // About one amount in eight is an unusual text: zero, three decimals, exponent form or
        // empty. The others run from 1 to 500000 hundredths, that is 0.01 to 5000.00.
        static const char* odd[] = {"0", "7.005", "0.1", "12", "1e2", ""};
        if (pick(8) == 0)
            return odd[pick(6)];
        return Money(pick(500000) + 1).toDecimalString();
    }

    // Gives 0 to bound - 1, both included, so bound must be at least 1.
    int pick(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); }

    std::string anyAccount() {
        // One draw in 25 names an account the chart lacks. Its lines belong in the kept totals and
        // in a single balance, but not in the account sums, which join the accounts.
        if (pick(25) == 0)
            return "not-in-the-chart";
        auto it = ids.begin();
        std::advance(it, pick(static_cast<int>(ids.size())));
        return it->second;
    }

    std::optional<Row> anyRow(const char* table) {
        // The row is drawn by SQLite's own random(), which the seed of the test's generator does
        // not steer. Deleted rows can be drawn too, so a pulled change may hit or revive one.
        const Rows rows = temp.store().query(std::string("SELECT * FROM ") + table + " ORDER BY random() LIMIT 1");
        return rows.empty() ? std::nullopt : std::optional<Row>(rows.front());
    }

    void postRandom() {
        JournalEntryDraft draft{dates::addDays(first, pick(60)), {}, "random", pick(6) == 0 ? "closing" : "manual"};
        const Money value(pick(100000) + 1);
        // One to three debit lines share the value of a single credit line: all but the last take
        // one hundredth and the last takes the rest. A value of 500 over three lines gives 1, 1
        // and 498, so the entry balances.
        for (int i = 0, n = 1 + pick(3); i < n; ++i) {
            const Money part = i + 1 == n ? value - Money(n - 1) : Money(1);
            draft.lines.push_back({anyAccount(), part, Money(), std::nullopt, std::nullopt});
        }
        draft.lines.push_back({anyAccount(), Money(), value, std::nullopt, std::nullopt});
        journal.post(draft);
    }

    // An entry pulled from the server whose lines come first, the entry some rounds later.
    void pullLinesBeforeEntry() {
        // The lines need the entry's id before the entry exists. Until it arrives they join to
        // nothing and must count in no total.
        const std::string entryId = LocalStore::newId();
        for (int i = 1, n = 2 + pick(2); i <= n; ++i)
            temp.store().applyServerRow("journal_lines", {{"id", LocalStore::newId()},
                                                          {"version", 1},
                                                          {"created_at", "2025-01-01T00:00:00.000Z"},
                                                          {"updated_at", "2025-01-01T00:00:00.000Z"},
                                                          {"entry_id", entryId},
                                                          {"line_no", i},
                                                          {"account_id", anyAccount()},
                                                          {"debit", pick(2) ? amount() : "0"},
                                                          {"credit", pick(2) ? amount() : "0"}});
        // The entry waits in `late` until a later step or the end of the test stores it, and the
        // totals must then take in all its waiting lines at once. One in eight arrives already
        // deleted and must add nothing.
        late.push_back({{"id", entryId},
                        {"version", 1},
                        {"created_at", "2025-01-01T00:00:00.000Z"},
                        {"updated_at", "2025-01-01T00:00:00.000Z"},
                        {"entry_number", "JE-" + entryId},
                        {"entry_date", day(pick(60))},
                        {"source_type", pick(5) == 0 ? SqlValue("closing") : SqlValue()},
                        {"deleted_at", pick(8) == 0 ? SqlValue("2025-02-01T00:00:00.000Z") : SqlValue()}});
    }

    // A pulled change of a stored row: its date, kind, account, amounts or deletion.
    void pullChange(const char* table) {
        // The whole stored row is read, changed in one place and written back, so the totals have
        // to move by the difference between the old and the new row.
        auto row = anyRow(table);
        if (!row)
            return;
        const bool entry = std::string(table) == "journal_entries";
        // Each case touches something the totals depend on: whether the row counts at all, which
        // day or account it falls under, or its closing flag or amount. Changing an entry's date
        // moves all its lines to another day.
        switch (pick(3)) {
        case 0:
            (*row)["deleted_at"] = (*row)["deleted_at"].is_null() ? SqlValue("2025-03-01T00:00:00.000Z") : SqlValue();
            break;
        case 1:
            if (entry)
                (*row)["entry_date"] = day(pick(60));
            else
                (*row)["account_id"] = anyAccount();
            break;
        default:
            // A null source type counts as not closing here, so an entry without one becomes a
            // closing entry.
            if (entry)
                (*row)["source_type"] = (*row)["source_type"] == "closing" ? SqlValue("manual") : SqlValue("closing");
            else
                (*row)[pick(2) ? "debit" : "credit"] = amount();
        }
        temp.store().applyServerRow(table, *row);
    }

    void reverseRandom() {
        // Only posted entries that are not deleted are drawn, but pulls may have changed their
        // lines since posting, so a refusal is an accepted outcome.
        const Rows open = temp.store().query(
            "SELECT id FROM journal_entries WHERE deleted_at IS NULL AND status = 'posted' ORDER BY random() LIMIT 1");
        if (open.empty())
            return;
        try {
            journal.reverse(open.front()["id"].get<std::string>(), "random");
        } catch (const std::exception&) {
            // A pull may have left the entry unbalanced or with odd amounts; a refused
            // reversal must write nothing, which the round's check sees.
        }
    }

    // Removes the row itself instead of marking it deleted, which exercises the delete triggers.
    // An empty table makes the step do nothing.
    void removeRandom(const char* table) {
        if (const auto row = anyRow(table))
            temp.store().execute(std::string("DELETE FROM ") + table + " WHERE id = ?", {(*row)["id"]});
    }

    // A unit of work that fails after writing leaves the totals as they were.
    void failedPosting() {
        // The exception comes after the posting has written its rows, so lines and totals must be
        // rolled back together; if only one side were undone, the next check would find them
        // different.
        EXPECT_THROW(temp.db().transaction([&] {
            postRandom();
            throw std::runtime_error("late failure");
        }),
                     std::runtime_error);
    }

    void randomStep() {
        // Twelve equal chances: three post, two change a line, and the other kinds have one each.
        // Case 9 removes a line two times in three, otherwise an entry.
        switch (pick(12)) {
        case 0:
        case 1:
        case 2:
            return postRandom();
        case 3:
            return reverseRandom();
        case 4:
            return pullLinesBeforeEntry();
        case 5:
            if (!late.empty()) {
                temp.store().applyServerRow("journal_entries", late.front());
                late.pop_front();
            }
            return;
        case 6:
            return pullChange("journal_entries");
        case 7:
        case 8:
            return pullChange("journal_lines");
        case 9:
            return removeRandom(pick(3) ? "journal_lines" : "journal_entries");
        case 10:
            return failedPosting();
        default:
            // Two kinds of write share one transaction here, so the totals must be right after
            // several changes that commit together.
            return temp.db().transaction([&] {
                postRandom();
                pullChange("journal_lines");
            });
        }
    }

    void expectStatementsAsOverTheLines() {
        // Stored rows are compared before the statements, so a fault in the upkeep shows up here
        // and not as a wrong report. A failed ASSERT leaves only this helper, not the calling
        // test.
        ASSERT_EQ(keptTotals(temp.store()), totalsFromLines(temp.store()));
        ASSERT_EQ(keptMonths(temp.store()), monthsFromDays(temp.store()));
        LedgerRepository ledger(temp.store());
        // Periods that start and end inside a month, on its first or last day, before the books and long after.
        const std::vector<Date> ends{dates::addDays(first, -1), dates::addDays(first, 9),
                                     dates::addDays(first, 30), dates::addDays(first, 58),
                                     dates::addDays(first, 59), dates::fromYmd(2100, 1, 1)};
        // With the six end dates and both closing settings this makes 48 comparisons a check. Some
        // starts lie after the end, such as 6 January against 31 December before it, and must give
        // the same empty result on both sides.
        const std::vector<std::optional<Date>> starts{std::nullopt, dates::addDays(first, 5),
                                                      dates::addDays(first, 30), dates::addDays(first, 31)};
        for (const auto& asAt : ends) {
            for (const auto& from : starts)
                for (const bool closing : {false, true}) {
                    const SumsOptions options{.from = from, .includeClosing = closing};
                    ASSERT_EQ(ledger.accountSums(asAt, options), plainSums(temp.store(), asAt, options))
                        << dates::iso(asAt) << " closing " << closing;
                }
            for (const auto& [code, id] : ids)
                ASSERT_EQ(ledger.accountBalance(id, asAt), plainBalance(temp.store(), id, asAt)) << code;
            ASSERT_EQ(ledger.accountBalance("not-in-the-chart", asAt),
                      plainBalance(temp.store(), "not-in-the-chart", asAt));
        }
    }

    const Date first = dates::fromYmd(2025, 1, 1);
    std::mt19937 random;
    // Pulled entries not yet stored, oldest first. They carry over from one seed to the next, as
    // the database does.
    std::deque<Row> late;
};

TEST_F(LedgerTotalsTest, EveryRoadIntoTheJournalKeepsTheStatementsAsOverTheLines) {
    // The books are not emptied between seeds: 3 seeds of 12 rounds of 15 steps make 540 steps on
    // one database, checked 36 times.
    for (const unsigned seed : {1u, 2u, 3u}) {
        random.seed(seed);
        for (int round = 0; round < 12; ++round) {
            for (int step = 0; step < 15; ++step)
                randomStep();
            expectStatementsAsOverTheLines();
        }
    }
    // Guards against a pass in which both sides were nearly empty and therefore equal.
    EXPECT_GT(keptTotals(temp.store()).size(), 20u);
    // Every late entry arrives in the end.
    while (!late.empty()) {
        temp.store().applyServerRow("journal_entries", late.front());
        late.pop_front();
    }
    expectStatementsAsOverTheLines();
}

TEST_F(LedgerTotalsTest, StatementsOfTheFixedBooksFollowTheTotals) {
    post("2025-01-10", {{"1010", "100.00"}, {"4000", "-100.00"}});
    post("2025-01-20", {{"6900", "30.00"}, {"1010", "-30.00"}});
    // The closing entry moves the profit into 3900: 100.00 of income less 30.00 of expense leaves
    // 70.00.
    post("2025-03-31", {{"4000", "100.00"}, {"6900", "-30.00"}, {"3900", "-70.00"}}, "closing");
    ReportService reports(temp.store());

    // Profit must leave the closing entry out. Counting it would bring 4000 and 6900 back to zero
    // and the profit with them.
    const ProfitLoss pl = reports.profitAndLoss(d("2025-01-01"), d("2025-03-31"));
    EXPECT_EQ(pl.netProfit(), m("70.00"));
    // The balance sheet must count the closing entry: the 70.00 stands in equity, and adding it to
    // current earnings as well would show it twice.
    const BalanceSheet sheet = reports.balanceSheet(d("2025-03-31"));
    ASSERT_EQ(sheet.equity.size(), 1u);
    EXPECT_EQ(sheet.equity[0].amount, m("70.00"));
    EXPECT_TRUE(sheet.currentEarnings.isZero());
    // On 15 January only the first entry counts, so the debits are 100.00 although the whole month
    // holds more.
    const TrialBalance trial = LedgerRepository(temp.store()).trialBalance(d("2025-01-15"));
    EXPECT_TRUE(trial.balanced());
    EXPECT_EQ(trial.totalDebit, m("100.00"));
    EXPECT_EQ(LedgerRepository(temp.store()).accountBalance(ids.at("1010"), d("2025-12-31")), m("70.00"));
}

// Amounts far past what a screen accepts, written through the row store as a pull
// could, so that a few lines carry one account's day past the range of a count.
class LedgerTotalsRangeTest : public BooksFixture {
protected:
    void writeEntry(const char* debit, const char* date = "2025-01-10") {
        temp.db().transaction([&] {
            // Entry and lines share a transaction, so a refused line takes its entry with it.
            // Without it the failed write would leave an entry without lines behind.
            const Row entry = temp.store().save("journal_entries", {{"entry_number", "JE-" + LocalStore::newId()},
                                                                    {"entry_date", date}});
            // The same amount goes to the debit of 1010 and the credit of 4000, which keeps the
            // entry balanced.
            for (const auto& [code, side] : {std::pair{"1010", "debit"}, std::pair{"4000", "credit"}})
                temp.store().save("journal_lines",
                                  {{"entry_id", entry["id"]}, {"account_id", ids.at(code)}, {side, debit}});
        });
    }

    std::size_t lineCount() { return temp.store().query("SELECT id FROM journal_lines").size(); }

    // Bound to the fixture's own store; tests that close that database build another repository on
    // the reopened file.
    LedgerRepository ledger{temp.store()};
};

TEST_F(LedgerTotalsRangeTest, AWriteThatWouldCarryATotalPastTheRangeStoresNothing) {
    // This is 5 * 10^18 hundredths. A second such entry on the same day would make 10^19, past the
    // signed 64-bit limit of about 9.22 * 10^18.
    writeEntry("50000000000000000");
    const Rows before = keptTotals(temp.store());
    try {
        writeEntry("50000000000000000");
        FAIL() << "the second entry was stored";
    } catch (const AppException& e) {
        EXPECT_STREQ(e.what(), "The amount is too large.");
    }
    EXPECT_EQ(lineCount(), 2u);
    EXPECT_EQ(keptTotals(temp.store()), before);
    const TrialBalance trial = ledger.trialBalance(d("2025-12-31"));
    EXPECT_EQ(trial.totalDebit, Money(5'000'000'000'000'000'000));
    EXPECT_TRUE(trial.balanced());
    // What still fits is kept exactly.
    writeEntry("40000000000000000");
    // 5 * 10^18 and 4 * 10^18 make 9 * 10^18, still below the limit, so the refused write must not
    // have used up any room.
    EXPECT_EQ(ledger.accountBalance(ids.at("1010"), d("2025-12-31")), Money(9'000'000'000'000'000'000));
}

TEST_F(LedgerTotalsRangeTest, AFileWithTheEarlierUncheckedTriggersGetsTheCheckedOnesAtOpen) {
    writeEntry("50000000000000000");
    const Rows before = keptTotals(temp.store());
    temp.db().close();
    {
        SqliteConnection raw(temp.path());
        // sqlite_master holds the text each trigger was created with, so the triggers can be
        // edited as strings and created again. The month triggers do not match this pattern.
        for (const auto& row : raw.query("SELECT name, sql FROM sqlite_master WHERE name LIKE 'ledger_totals_%'")) {
            std::string unchecked = row["sql"].get<std::string>();
            for (const char* column : {"debit", "credit"}) {
                const std::string checked = sql_amount::checkedSum(column, std::string("excluded.") + column);
                // If the checked expression is not in the text, find returns npos and replace
                // throws, so a changed trigger wording fails the test instead of leaving it to
                // pass without testing anything.
                unchecked.replace(unchecked.find(checked), checked.size(),
                                  std::string(column) + " + excluded." + column);
            }
            raw.exec("DROP TRIGGER " + row["name"].get<std::string>());
            raw.exec(unchecked);
        }
    }
    auto reopened = AppDatabase::file(temp.path());
    LocalStore store(*reopened);
    EXPECT_EQ(keptTotals(store), before);
    // The entry has no lines yet, so storing it alone leaves the totals as they were. The line
    // after it must be refused, which the unchecked triggers would not have done.
    const Row entry = store.save("journal_entries", {{"entry_number", "JE-2"}, {"entry_date", "2025-01-10"}});
    EXPECT_THROW(store.save("journal_lines", {{"entry_id", entry["id"]},
                                              {"account_id", ids.at("1010")},
                                              {"debit", "50000000000000000"}}),
                 AppException);
    EXPECT_EQ(keptTotals(store), before);
}

TEST_F(LedgerTotalsRangeTest, ATotalThatIsNoExactCountIsAnErrorNeverZero) {
    writeEntry("100.00");
    temp.db().close();
    {
        // As an earlier version, before the month totals, let SQLite carry an overflowing sum on as a real.
        SqliteConnection raw(temp.path());
        // The month triggers go before their table: a trigger on ledger_totals that still wrote to
        // a dropped table would make the UPDATE below fail.
        for (const auto& row : raw.query(
                 "SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'ledger_month_totals_%'"))
            raw.exec("DROP TRIGGER " + row["name"].get<std::string>());
        raw.exec("DROP TABLE ledger_month_totals");
        // Only the debit side is spoiled. 1.0e19 is stored as a real beyond the 64-bit range, so
        // no exact count can be read back from it.
        raw.exec("UPDATE ledger_totals SET debit = 1.0e19 WHERE debit > 0");
    }
    auto reopened = AppDatabase::file(temp.path());
    LocalStore store(*reopened);
    LedgerRepository reopenedLedger(store);
    // The spoiled row is dated 10 January and so lies within the period of each of these four
    // reads.
    EXPECT_THROW(reopenedLedger.trialBalance(d("2025-12-31")), FormatException);
    EXPECT_THROW(reopenedLedger.trialBalance(d("2025-01-31")), FormatException);
    EXPECT_THROW(reopenedLedger.accountBalance(ids.at("1010"), d("2025-12-31")), FormatException);
    EXPECT_THROW(ReportService(store).profitAndLoss(d("2025-01-01"), d("2025-12-31")), FormatException);
}

TEST_F(LedgerTotalsRangeTest, DaysThatEachFitButWouldCarryTheirMonthPastTheRangeStoreNothing) {
    writeEntry("50000000000000000", "2025-01-10");
    const Rows totals = keptTotals(temp.store());
    const Rows months = keptMonths(temp.store());
    // Each day holds 5 * 10^18 and would fit alone, but January as a whole would reach 10^19. The
    // day rows must be undone as well, not just the month row that overflowed.
    EXPECT_THROW(writeEntry("50000000000000000", "2025-01-11"), AppException);
    EXPECT_EQ(lineCount(), 2u);
    EXPECT_EQ(keptTotals(temp.store()), totals);
    EXPECT_EQ(keptMonths(temp.store()), months);
    // The next month has a total of its own.
    writeEntry("50000000000000000", "2025-02-10");
    // Each of the two reads stays within one month, since January and February together are past
    // the range.
    EXPECT_EQ(ledger.accountBalance(ids.at("1010"), d("2025-01-31")), Money(5'000'000'000'000'000'000));
    // Rows come ordered by account code, so the first one is 1010.
    EXPECT_EQ(ledger.accountSums(d("2025-02-28"), {.from = d("2025-02-01")}).front()["d"],
              5'000'000'000'000'000'000);
}

class LedgerTotalsOpenTest : public BooksFixture {
protected:
    static int userVersion(SqliteConnection& raw) {
        return raw.query("PRAGMA user_version").front().front().get<int>();
    }
};

TEST_F(LedgerTotalsOpenTest, FileWithoutTotalsGetsThemFromItsLinesAtOpen) {
    post("2025-01-10", {{"1010", "100.00"}, {"4000", "-100.00"}});
    post("2025-02-10", {{"6900", "30.00"}, {"1010", "-30.00"}}, "closing");
    const Rows expected = keptTotals(temp.store());
    // Two entries on different dates with two accounts each give four separate rows.
    ASSERT_EQ(expected.size(), 4u);
    temp.db().close();

    struct Damage {
        const char* name;
        const char* sql;
    };
    // A file from before the totals, one whose totals lost a trigger, one with stale rows and a trigger gone.
    for (const Damage& damage :
         {Damage{"older file",
                 "DROP TABLE ledger_totals; DROP TRIGGER IF EXISTS ledger_totals_line_insert; "
                 "DROP TRIGGER IF EXISTS ledger_totals_line_update; DROP TRIGGER IF EXISTS ledger_totals_line_delete; "
                 "DROP TRIGGER IF EXISTS ledger_totals_entry_insert; DROP TRIGGER IF EXISTS ledger_totals_entry_update; "
                 "DROP TRIGGER IF EXISTS ledger_totals_entry_delete"},
          Damage{"missing trigger",
                 "DROP TRIGGER ledger_totals_line_insert; INSERT INTO journal_lines (id, created_at, updated_at, "
                 "entry_id, account_id, debit) SELECT 'extra', 't', 't', id, 'x', '5' FROM journal_entries LIMIT 1"},
          Damage{"stale rows", "DELETE FROM ledger_totals; DROP TRIGGER ledger_totals_entry_update"}}) {
        {
            SqliteConnection raw(temp.path());
            raw.exec(damage.sql);
        }
        auto reopened = AppDatabase::file(temp.path());
        LocalStore store(*reopened);
        EXPECT_EQ(keptTotals(store), totalsFromLines(store)) << damage.name;
        EXPECT_EQ(keptMonths(store), monthsFromDays(store)) << damage.name;
        // Two empty tables would also be equal, so the months must hold rows.
        EXPECT_FALSE(keptMonths(store).empty()) << damage.name;
        // Six triggers: insert, update and delete, for lines and for entries.
        EXPECT_EQ(store.query("SELECT COUNT(*) AS c FROM sqlite_master WHERE type = 'trigger' AND name LIKE "
                              "'ledger_totals_%'")
                      .front()["c"],
                  6)
            << damage.name;
        // Closed before the raw connection reads the version, and before the next damage is done
        // to the file.
        reopened->close();
        SqliteConnection raw(temp.path());
        EXPECT_EQ(userVersion(raw), AppDatabase::schemaVersion) << damage.name;
    }
}

} // namespace
