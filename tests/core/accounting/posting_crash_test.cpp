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

// Posts, and reverses every third entry, until it is killed; a byte on `progress`
// after each unit of work.
[[noreturn]] void postUntilKilled(const std::string& path, unsigned seed, int progress) {
    try {
        auto db = AppDatabase::file(path);
        LocalStore store(*db);
        JournalService journal(store, std::nullopt);
        std::mt19937 random(seed);
        for (int i = 0;; ++i) {
            const Money value(std::uniform_int_distribution<std::int64_t>(1, 1000000)(random));
            JournalEntryDraft draft{dates::fromYmd(2025, 1 + i % 12, 1 + i % 28), {}, "crash", "manual"};
            draft.lines.push_back({accounts[i % 4], value, Money(), std::nullopt, std::nullopt});
            draft.lines.push_back({accounts[(i + 1) % 4], Money(), value, std::nullopt, std::nullopt});
            const Row entry = journal.post(draft);
            if (i % 3 == 2)
                journal.reverse(entry["id"].get<std::string>(), "crash");
            if (write(progress, "x", 1) != 1)
                _exit(3);
        }
    } catch (...) {
        _exit(2);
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
        char byte = 0;
        const auto posted = read(progress[0], &byte, 1);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random)));
        ::kill(child, SIGKILL);
        close(progress[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_EQ(posted, 1) << "the child posted nothing, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own, status " << status;

        auto db = AppDatabase::file(path);
        LocalStore store(*db);
        ASSERT_EQ(store.query("PRAGMA integrity_check").front().front(), "ok");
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
        db->close();
    }
    EXPECT_GT(entries, 0);
}

} // namespace
