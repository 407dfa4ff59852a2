#include "core/accounting/ledger_repository.h"
#include "core/accounting/sql_amount.h"
#include "core/database/app_database.h"
#include "core/database/local_store.h"
#include "core/services/report_service.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>

// The statements and the dashboard's figures over a journal of a million lines with UUID
// ids, each against a yardstick timed in the same run: the statements against the grouped
// sum of the same lines over a covering index, the dashboard against an empty business.
namespace {

constexpr int kEntries = 500000; // two lines each
constexpr int kAccounts = 40;
constexpr int kDays = 1095; // three fiscal years from 2024-04-01

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

const char* accountType(int i) {
    static const char* types[] = {"asset", "liability", "equity", "income", "expense"};
    return types[i * 5 / kAccounts];
}

void addChart(LocalStore& store) {
    store.db().transaction([&] {
        for (int i = 0; i < kAccounts; ++i)
            store.save("accounts",
                       {{"id", "account-" + std::to_string(i)},
                        {"code", std::to_string(1000 + i * 125)},
                        {"name", "Account " + std::to_string(i)},
                        {"type", accountType(i)},
                        {"subtype", i == 35 ? SqlValue("cogs") : SqlValue()}},
                       {.audit = false});
    });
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
    // Bare inserts in one transaction with the ledger totals taken away, then the file is
    // opened again so that it builds them from the lines, as for a file made before them.
    explicit Books(int entries) : _path(_dir.path().toStdString() + "/bench.sqlite") {
        {
            auto db = AppDatabase::file(_path);
            LocalStore store(*db);
            addChart(store);
            store.execute("CREATE INDEX bench_lines_cover ON journal_lines (account_id, debit, credit)");
            for (const auto& trigger : store.query("SELECT name FROM sqlite_master WHERE type = 'trigger' "
                                                   "AND name LIKE 'ledger_totals_%'"))
                store.execute("DROP TRIGGER " + trigger["name"].get<std::string>());
            store.execute("DROP TABLE ledger_totals");
            if (entries > 0)
                fill(*db, entries);
            db->close();
        }
        const auto started = Clock::now();
        _db = AppDatabase::file(_path);
        _store = std::make_unique<LocalStore>(*_db);
        _store->query("SELECT 1");
        _buildSeconds = seconds(Clock::now() - started);
    }

    static void fill(AppDatabase& db, int entries) {
        db.transaction([&] {
            db.execute("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                       "INSERT INTO journal_entries (id, created_at, updated_at, entry_number, entry_date, "
                       "source_type, total_amount) "
                       "SELECT " +
                           uuid +
                           ", '2024-04-01T00:00:00.000Z', '2024-04-01T00:00:00.000Z', 'JE-' || i, "
                           "date('2024-04-01', '+' || (i % ?) || ' days'), "
                           "CASE WHEN i % 997 = 0 THEN 'closing' ELSE 'manual' END, "
                           "printf('%d.%02d', i % 5000, i % 100) FROM n",
                       {entries - 1, kDays});
            db.execute("INSERT INTO journal_lines (id, created_at, updated_at, entry_id, line_no, account_id, "
                       "debit, credit) "
                       "SELECT " +
                           uuid +
                           ", je.created_at, je.updated_at, je.id, side.no, "
                           "'account-' || ((CAST(substr(je.entry_number, 4) AS INTEGER) * (side.no * 7 + 1)) % ?), "
                           "CASE side.no WHEN 1 THEN je.total_amount ELSE '0' END, "
                           "CASE side.no WHEN 2 THEN je.total_amount ELSE '0' END "
                           "FROM journal_entries je, (SELECT 1 AS no UNION ALL SELECT 2) side",
                       {kAccounts});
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
