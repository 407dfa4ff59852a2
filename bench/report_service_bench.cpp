#include "core/accounting/ledger_repository.h"
#include "core/accounting/sql_amount.h"
#include "core/database/app_database.h"
#include "core/database/local_store.h"
#include "core/services/report_service.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <chrono>
#include <memory>

// The statements over a journal of a million lines, each against the bare grouped sum of
// the same lines: the ratio is what the joins, filters and record building cost.
namespace {

constexpr int kEntries = 500000; // two lines each
constexpr int kAccounts = 20;
constexpr int kDays = 1095; // three fiscal years from 2024-04-01

class Books {
public:
    static Books& instance() {
        static Books books;
        return books;
    }

    LocalStore& store() { return _store; }
    Rows bareAggregate() {
        return _store.query("SELECT account_id, SUM(" + sql_amount::hundredths("debit") + ") AS d, SUM(" +
                            sql_amount::hundredths("credit") +
                            ") AS c FROM journal_lines GROUP BY account_id");
    }

private:
    Books() : _db(AppDatabase::file(_dir.path().toStdString() + "/bench.sqlite")), _store(*_db) {
        const char* types[] = {"asset",     "asset",     "asset",     "asset",   "asset",
                               "liability", "liability", "liability", "equity",  "equity",
                               "equity",    "income",    "income",    "income",  "income",
                               "expense",   "expense",   "expense",   "expense", "expense"};
        _db->transaction([&] {
            for (int i = 0; i < kAccounts; ++i)
                _store.save("accounts",
                            {{"id", "account-" + std::to_string(i)},
                             {"code", std::to_string(1000 + i * 250)},
                             {"name", "Account " + std::to_string(i)},
                             {"type", types[i]},
                             {"subtype", i == 15 ? SqlValue("cogs") : SqlValue()}},
                            {.audit = false});
            _db->execute(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "INSERT INTO journal_entries (id, created_at, updated_at, entry_number, entry_date, "
                "source_type, total_amount) "
                "SELECT printf('%08x-0000-4000-8000-%012x', i, i), '2024-04-01T00:00:00.000Z', "
                "'2024-04-01T00:00:00.000Z', 'JE-' || i, date('2024-04-01', '+' || (i % ?) || ' days'), "
                "CASE WHEN i % 997 = 0 THEN 'closing' ELSE 'manual' END, "
                "printf('%d.%02d', i % 5000, i % 100) FROM n",
                {kEntries - 1, kDays});
            _db->execute(
                "INSERT INTO journal_lines (id, created_at, updated_at, entry_id, line_no, account_id, "
                "debit, credit) "
                "SELECT je.id || '-' || side.no, je.created_at, je.updated_at, je.id, side.no, "
                "'account-' || ((CAST(substr(je.entry_number, 4) AS INTEGER) * (side.no * 7 + 1)) % ?), "
                "CASE side.no WHEN 1 THEN je.total_amount ELSE '0' END, "
                "CASE side.no WHEN 2 THEN je.total_amount ELSE '0' END "
                "FROM journal_entries je, (SELECT 1 AS no UNION ALL SELECT 2) side",
                {kAccounts});
        });
    }

    QTemporaryDir _dir;
    std::unique_ptr<AppDatabase> _db;
    LocalStore _store;
};

const Date kFirst = dates::fromYmd(2024, 4, 1);
const Date kLast = dates::fromYmd(2027, 3, 31);

// Times the report and, outside the measured time, the bare aggregate after each run.
template <typename Report> void againstBareAggregate(benchmark::State& state, Report report) {
    Books& books = Books::instance();
    using Clock = std::chrono::steady_clock;
    Clock::duration reportTime{}, bareTime{};
    for (auto _ : state) {
        const auto started = Clock::now();
        benchmark::DoNotOptimize(report(books.store()));
        const auto reported = Clock::now();
        state.PauseTiming();
        benchmark::DoNotOptimize(books.bareAggregate());
        bareTime += Clock::now() - reported;
        state.ResumeTiming();
        reportTime += reported - started;
    }
    state.counters["ratio_to_bare_sql"] =
        std::chrono::duration<double>(reportTime) / std::chrono::duration<double>(bareTime);
}

void BM_BareAggregate(benchmark::State& state) {
    Books& books = Books::instance();
    for (auto _ : state)
        benchmark::DoNotOptimize(books.bareAggregate());
    state.SetItemsProcessed(state.iterations() * kEntries * 2);
}

void BM_ProfitAndLoss(benchmark::State& state) {
    againstBareAggregate(state,
                         [](LocalStore& store) { return ReportService(store).profitAndLoss(kFirst, kLast); });
}

void BM_BalanceSheet(benchmark::State& state) {
    againstBareAggregate(state, [](LocalStore& store) { return ReportService(store).balanceSheet(kLast); });
}

void BM_TrialBalance(benchmark::State& state) {
    againstBareAggregate(state,
                         [](LocalStore& store) { return LedgerRepository(store).trialBalance(kLast); });
}

} // namespace

BENCHMARK(BM_BareAggregate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfitAndLoss)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BalanceSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrialBalance)->Unit(benchmark::kMillisecond);
