/*
 * Kills a process that is posting journal entries and checks that the database file it leaves is
 * whole. A forked child posts and reverses without end and sends a record down a pipe after each
 * commit. The parent waits for the first record, kills the child after a random delay, then
 * reopens the file and compares the books with the records and the stored totals with freshly
 * computed ones. The same file goes through twelve rounds, so later children start from books that
 * a killed one left behind.
 */
#include "core/accounting/journal_service.h"
#include "core/accounting/sql_amount.h"
#include "core/database/ledger_month_totals.h"
#include "core/database/ledger_totals.h"
#include "core/database/local_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* const accounts[] = {"bank", "sales", "stock", "costs"};

// What the child reports once a unit of work has committed: a kind and an entry id.
constexpr char kPosted = 'P';
constexpr char kReversed = 'R';
constexpr std::size_t kIdSize = 36;
constexpr std::size_t kReportSize = 1 + kIdSize;

// Runs in the child only. A failed or short write, or an id that is not 36 characters long, ends
// the child with code 3, which the parent sees as a child that stopped on its own. _exit skips the
// exit handlers and buffers that fork copied from the parent.
void report(int progress, char kind, const Row& entry) {
    const std::string record = kind + entry["id"].get<std::string>();
    // One write of less than a pipe's buffer arrives whole or not at all.
    if (record.size() != kReportSize ||
        write(progress, record.data(), record.size()) != static_cast<ssize_t>(kReportSize))
        _exit(3);
}

// Posts, and reverses every third entry, until it is killed, reporting each commit on
// `progress`.
[[noreturn]] void postUntilKilled(const std::string& path, unsigned seed, int progress) {
    try {
        auto db = AppDatabase::file(path);
        LocalStore store(*db);
        JournalService journal(store, std::nullopt);
        std::mt19937 random(seed);
        for (int i = 0;; ++i) {
            const Money value(std::uniform_int_distribution<std::int64_t>(1, 1000000)(random));
            // Days stop at 28, so the date exists in any month: i = 13 gives 14 February.
            JournalEntryDraft draft{dates::fromYmd(2025, 1 + i % 12, 1 + i % 28), {}, "crash", "manual"};
            draft.lines.push_back({accounts[i % 4], value, Money(), std::nullopt, std::nullopt});
            // (i + 1) % 4 differs from i % 4, so the two lines never meet on one account: i = 3
            // debits costs and credits bank.
            draft.lines.push_back({accounts[(i + 1) % 4], Money(), value, std::nullopt, std::nullopt});
            const Row entry = journal.post(draft);
            report(progress, kPosted, entry);
            if (i % 3 == 2) {
                journal.reverse(entry["id"].get<std::string>(), "crash");
                // The record carries the id of the original, since that is the row whose status
                // changes.
                report(progress, kReversed, entry);
            }
        }
    } catch (...) {
        _exit(2);
    }
}

// Everything the child reported until it died.
std::string reportsUntilClosed(int progress) {
    std::string reports;
    char buffer[4096];
    ssize_t got = 0;
    // read returns 0 only when no write end is open any more, so the child must be dead and the
    // parent's own copy closed, or this blocks.
    while ((got = read(progress, buffer, sizeof buffer)) > 0)
        reports.append(buffer, static_cast<std::size_t>(got));
    return reports;
}

// Every commit the child reported is in the books.
void expectReported(LocalStore& store, const std::string& reports) {
    for (std::size_t at = 0; at < reports.size(); at += kReportSize) {
        const char kind = reports[at];
        const std::string id = reports.substr(at + 1, kIdSize);
        const Rows entry = store.query("SELECT status FROM journal_entries WHERE id = ?", {id});
        ASSERT_EQ(entry.size(), 1u) << "a reported posting is lost: " << id;
        // A posted record says nothing of the status, as the entry may have been reversed since.
        if (kind == kReversed)
            EXPECT_EQ(entry.front()["status"], "reversed") << "a reported reversal is lost: " << id;
    }
}

std::int64_t count(LocalStore& store, const std::string& sql) {
    return store.query(sql).front()["c"].get<std::int64_t>();
}

TEST(PostingCrashTest, AKilledPostingLeavesBalancedEntriesAndExactTotals) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/crash.sqlite";
    std::mt19937 random(20);
    std::int64_t entries = 0;
    for (unsigned kill = 0; kill < 12; ++kill) {
        int progress[2];
        ASSERT_EQ(pipe(progress), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(progress[0]);
            postUntilKilled(path, kill, progress[1]);
        }
        close(progress[1]);
        // Killed at a random moment once it is posting, not while it opens the file.
        std::string reports(kReportSize, '\0');
        const auto posted = read(progress[0], reports.data(), reports.size());
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The pipe keeps what the child wrote before it died, so those commits are checked too.
        reports += reportsUntilClosed(progress[0]);
        close(progress[0]);
        // Checked only after the kill and the wait, so a failure here leaves no child running.
        ASSERT_EQ(posted, static_cast<ssize_t>(kReportSize)) << "the child posted nothing, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own, status " << status;

        auto db = AppDatabase::file(path);
        LocalStore store(*db);
        ASSERT_EQ(store.query("PRAGMA integrity_check").front().front(), "ok");
        expectReported(store, reports);
        // The LEFT JOIN keeps an entry without lines, whose COUNT(jl.id) of 0 then fails the test
        // for two lines; an inner join would hide it.
        EXPECT_EQ(count(store, "SELECT COUNT(*) AS c FROM (SELECT je.id FROM journal_entries je "
                               "LEFT JOIN journal_lines jl ON jl.entry_id = je.id GROUP BY je.id "
                               "HAVING COUNT(jl.id) <> 2 OR SUM(" +
                                   sql_amount::hundredths("jl.debit") + ") <> SUM(" +
                                   sql_amount::hundredths("jl.credit") + "))"),
                  0)
            << "after kill " << kill;
        // A reversal and the mark on its original are one unit of work.
        EXPECT_EQ(count(store, "SELECT COUNT(*) AS c FROM journal_entries WHERE status = 'reversed'"),
                  count(store, "SELECT COUNT(*) AS c FROM journal_entries WHERE reverses_id IS NOT NULL"));
        EXPECT_EQ(store.query("SELECT account_id, entry_date, closing, debit, credit, line_count "
                              "FROM ledger_totals ORDER BY 1, 2, 3"),
                  store.query(LedgerTotals::fromLinesQuery() + " ORDER BY 1, 2, 3"));
        EXPECT_EQ(store.query("SELECT month, account_id, closing, debit, credit, line_count "
                              "FROM ledger_month_totals ORDER BY 1, 2, 3"),
                  store.query(LedgerMonthTotals::fromDayTotalsQuery() + " ORDER BY 1, 2, 3"));
        const std::int64_t now = count(store, "SELECT COUNT(*) AS c FROM journal_entries");
        EXPECT_GE(now, entries);
        entries = now;
        // Closed before the next fork, because a SQLite connection must not be carried into a
        // child process.
        db->close();
    }
    EXPECT_GT(entries, 0);
}

} // namespace
