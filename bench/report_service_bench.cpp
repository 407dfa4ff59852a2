#include "core/accounting/ledger_repository.h"
#include "core/accounting/sql_amount.h"
#include "core/database/app_database.h"
#include "core/database/local_store.h"
#include "core/services/report_service.h"
#include "real_business.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>

// The statements and the dashboard's figures over a journal of a million lines with UUID
// ids, each against a yardstick timed in the same run: the statements against the grouped
// sum of the same lines over a covering index, the dashboard against the same business
// before its first entry.
//
// The books: a business made through the services (see RealBusiness: 40 accounts, 220
// customers, 30 suppliers, 100 items), then 500,000 two-line entries over three fiscal
// years with every account used on every day (about 43,800 per-account daily totals, as
// in real books), one in 997 a year-end closing. The entries go in by bare SQL: a million
// lines through the journal service would take the run's whole time.
namespace {

constexpr int kEntries = 500000; // two lines each
constexpr int kDays = 1095;      // three fiscal years from 2024-04-01

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// A random version-4 style id made in SQL, so a million of them cost no round trips.
const std::string uuid = "lower(hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-4' || "
                         "substr(hex(randomblob(2)), 2) || '-a' || substr(hex(randomblob(2)), 2) || '-' || "
                         "hex(randomblob(6)))";

class Books {
public:
    static Books& large() {
        static Books books(kEntries);
        return books;
    }
    static Books& empty() {
        static Books books(0);
        return books;
    }

    LocalStore& store() { return *_store; }
    const std::string& path() const { return _path; }
    double totalsBuildSeconds() const { return _buildSeconds; }

    Rows coveringAggregate() {
        return _store->query("SELECT account_id, SUM(" + sql_amount::hundredths("debit") + ") AS d, SUM(" +
                             sql_amount::hundredths("credit") +
                             ") AS c FROM journal_lines INDEXED BY bench_lines_cover GROUP BY account_id");
    }

private:
    // The business, then its entries with the ledger totals taken away, then the file is
    // opened again so that it builds them from the lines, as for a file made before them.
    explicit Books(int entries) : _path(_dir.path().toStdString() + "/bench.sqlite") {
        {
            RealBusiness business(_path);
            LocalStore& store = business.store();
            store.execute("CREATE INDEX bench_lines_cover ON journal_lines (account_id, debit, credit)");
            for (const auto& trigger : store.query("SELECT name FROM sqlite_master WHERE type = 'trigger' "
                                                   "AND name LIKE 'ledger_totals_%'"))
                store.execute("DROP TRIGGER " + trigger["name"].get<std::string>());
            store.execute("DROP TABLE ledger_totals");
            if (entries > 0)
                fill(business.db(), entries);
            business.db().close();
        }
        const auto started = Clock::now();
        _db = AppDatabase::file(_path);
        _store = std::make_unique<LocalStore>(*_db);
        _store->query("SELECT 1");
        _buildSeconds = seconds(Clock::now() - started);
    }

    // Entry i falls on day i % kDays; the k-th entry of a day debits account k and credits
    // another that moves with i, so every account has lines on every day.
    static void fill(AppDatabase& db, int entries) {
        db.transaction([&] {
            db.execute("CREATE TEMP TABLE bench_chart AS "
                       "SELECT ROW_NUMBER() OVER (ORDER BY code) - 1 AS n, id FROM accounts");
            const std::int64_t accounts =
                db.query("SELECT COUNT(*) AS c FROM bench_chart").front()["c"].get<std::int64_t>();
            db.execute("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                       "INSERT INTO journal_entries (id, created_at, updated_at, entry_number, entry_date, "
                       "source_type, total_amount) "
                       "SELECT " +
                           uuid +
                           ", '2024-04-01T00:00:00.000Z', '2024-04-01T00:00:00.000Z', 'BJ-' || i, "
                           "date('2024-04-01', '+' || (i % ?) || ' days'), "
                           "CASE WHEN i % 997 = 0 THEN 'closing' ELSE 'manual' END, "
                           "printf('%d.%02d', i % 5000, i % 100) FROM n",
                       {entries - 1, kDays});
            db.execute("INSERT INTO journal_lines (id, created_at, updated_at, entry_id, line_no, account_id, "
                       "debit, credit) "
                       "SELECT " +
                           uuid +
                           ", je.created_at, je.updated_at, je.id, side.no, c.id, "
                           "CASE side.no WHEN 1 THEN je.total_amount ELSE '0' END, "
                           "CASE side.no WHEN 2 THEN je.total_amount ELSE '0' END "
                           "FROM (SELECT *, CAST(substr(entry_number, 4) AS INTEGER) AS i FROM journal_entries "
                           "WHERE entry_number LIKE 'BJ-%') je, (SELECT 1 AS no UNION ALL SELECT 2) side "
                           "JOIN bench_chart c ON c.n = CASE side.no WHEN 1 THEN (je.i / ?1) % ?2 "
                           "ELSE (je.i / ?1 + 1 + je.i % (?2 - 1)) % ?2 END",
                       {kDays, accounts});
            db.execute("DROP TABLE bench_chart");
        });
    }

    QTemporaryDir _dir;
    std::string _path;
    std::unique_ptr<AppDatabase> _db;
    std::unique_ptr<LocalStore> _store;
    double _buildSeconds = 0;
};

const Date kFirst = dates::fromYmd(2024, 4, 1);
const Date kLast = dates::fromYmd(2027, 3, 31);

// Times `measured`, then a few runs of `yardstick` outside the measured time; the counter
// is the ratio of their mean times.
void againstYardstick(benchmark::State& state, const std::function<void()>& measured,
                      const std::function<void()>& yardstick, const char* counter) {
    Clock::duration measuredTime{};
    for (auto _ : state) {
        const auto started = Clock::now();
        measured();
        measuredTime += Clock::now() - started;
    }
    constexpr int yardstickRuns = 3;
    const auto started = Clock::now();
    for (int i = 0; i < yardstickRuns; ++i)
        yardstick();
    const double yardstickMean = seconds(Clock::now() - started) / yardstickRuns;
    state.counters[counter] = seconds(measuredTime) / static_cast<double>(state.iterations()) / yardstickMean;
}

template <typename Report> void againstCoveringIndex(benchmark::State& state, Report report) {
    Books& books = Books::large();
    againstYardstick(
        state, [&] { benchmark::DoNotOptimize(report(books.store())); },
        [&] { benchmark::DoNotOptimize(books.coveringAggregate()); }, "ratio_to_covering_index");
}

// Opening a business on the dashboard: the file, then what the dashboard reads (the trial
// balance, three counts and the waiting rows).
void dashboardOpen(const std::string& path) {
    auto db = AppDatabase::file(path);
    LocalStore store(*db);
    benchmark::DoNotOptimize(LedgerRepository(store).trialBalance(dates::today()).balanced());
    for (const char* table : {"accounts", "contacts", "employees"})
        benchmark::DoNotOptimize(
            store.query(std::string("SELECT COUNT(*) AS c FROM ") + table + " WHERE deleted_at IS NULL"));
    benchmark::DoNotOptimize(store.pendingCount());
    db->close();
}

void BM_CoveringIndexAggregate(benchmark::State& state) {
    Books& books = Books::large();
    for (auto _ : state)
        benchmark::DoNotOptimize(books.coveringAggregate());
    state.SetItemsProcessed(state.iterations() * kEntries * 2);
    state.counters["totals_build_seconds"] = books.totalsBuildSeconds();
    state.counters["totals_rows"] = static_cast<double>(
        books.store().query("SELECT COUNT(*) AS c FROM ledger_totals").front()["c"].get<std::int64_t>());
}

void BM_TrialBalance(benchmark::State& state) {
    againstCoveringIndex(state, [](LocalStore& store) { return LedgerRepository(store).trialBalance(kLast); });
}

void BM_ProfitAndLoss(benchmark::State& state) {
    againstCoveringIndex(state,
                         [](LocalStore& store) { return ReportService(store).profitAndLoss(kFirst, kLast); });
}

void BM_BalanceSheet(benchmark::State& state) {
    againstCoveringIndex(state, [](LocalStore& store) { return ReportService(store).balanceSheet(kLast); });
}

void BM_DashboardAgainstCoveringIndex(benchmark::State& state) {
    Books& books = Books::large();
    againstYardstick(
        state, [&] { dashboardOpen(books.path()); },
        [&] { benchmark::DoNotOptimize(books.coveringAggregate()); }, "ratio_to_covering_index");
}

void BM_DashboardAgainstEmptyBusiness(benchmark::State& state) {
    Books& large = Books::large();
    Books& empty = Books::empty();
    againstYardstick(
        state, [&] { dashboardOpen(large.path()); }, [&] { dashboardOpen(empty.path()); },
        "ratio_to_empty_business");
}

} // namespace

BENCHMARK(BM_CoveringIndexAggregate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrialBalance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfitAndLoss)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BalanceSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DashboardAgainstCoveringIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DashboardAgainstEmptyBusiness)->Unit(benchmark::kMillisecond);
