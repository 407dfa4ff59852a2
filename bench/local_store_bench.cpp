#include "core/database/app_database.h"
#include "core/database/local_store.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

// `save` of many rows in one transaction against bare prepared inserts of the same
// rows: the difference is the cost of the row store's bookkeeping. The rows: 100,000
// customers with a name, an e-mail and an opening balance, as a large business's contact
// list is brought in; one table, so that only the bookkeeping differs.
namespace {

constexpr int kRows = 100000;

Row contact(int i) {
    return {{"name", "Customer " + std::to_string(i)}, {"email", "c" + std::to_string(i) + "@example.com"},
            {"opening_balance", "0"}, {"is_active", true}};
}

void BM_LocalStoreSave(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir dir;
        auto db = AppDatabase::file(dir.path().toStdString() + "/bench.sqlite");
        LocalStore store(*db);
        db->transaction([&] {
            for (int i = 0; i < kRows; ++i)
                store.save("contacts", contact(i));
        });
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_BarePreparedInsert(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir dir;
        auto db = AppDatabase::file(dir.path().toStdString() + "/bench.sqlite");
        db->transaction([&] {
            for (int i = 0; i < kRows; ++i) {
                const Row row = contact(i);
                db->execute("INSERT INTO contacts (id, created_at, updated_at, version, name, email, "
                            "opening_balance, is_active) VALUES (?,?,?,?,?,?,?,?)",
                            {LocalStore::newId(), LocalStore::nowIso(), LocalStore::nowIso(), 0, row["name"],
                             row["email"], row["opening_balance"], 1});
            }
        });
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

BENCHMARK(BM_LocalStoreSave)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BarePreparedInsert)->Unit(benchmark::kMillisecond)->Iterations(1);
