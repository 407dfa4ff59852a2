#include "core/database/app_database.h"
#include "core/database/local_store.h"
#include "core/services/seed_service.h"
#include "features/sales/data/document_list_query.h"
#include "features/sales/domain/document_summary.h"

#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>

// The sales list's invoices tab over 10,000 invoices: the rows with their contact's
// name, the tiles and the (empty) search, against stepping the same select in SQLite.
namespace {

constexpr int kInvoices = 10000;
constexpr const char* kSelect = "SELECT d.*, c.name AS contact_name FROM documents d "
                                "LEFT JOIN contacts c ON c.id = d.contact_id "
                                "WHERE d.deleted_at IS NULL AND d.doc_type = ? "
                                "ORDER BY d.issue_date DESC, d.number DESC";

class InvoiceBooks {
public:
    InvoiceBooks() : _db(AppDatabase::file(_dir.path().toStdString() + "/bench.sqlite")), _store(*_db) {
        SeedService(_store).seedOfflineBusiness(4, dates::today());
        std::string customers[20];
        for (int i = 0; i < 20; ++i)
            customers[i] = _store.save("contacts", {{"name", "Customer " + std::to_string(i)}, {"type", "customer"}})["id"];
        _db->transaction([&] {
            for (int i = 0; i < kInvoices; ++i) {
                const QDate issued = QDate(2026, 1, 1).addDays(i % 340);
                _db->execute("INSERT INTO documents (id, doc_type, number, contact_id, issue_date, due_date, status, "
                             "total, amount_paid, created_at, updated_at) VALUES (?, 'invoice', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                             {LocalStore::newId(), "INV-" + std::to_string(100000 + i), customers[i % 20],
                              issued.toString(Qt::ISODate).toStdString(),
                              issued.addDays(30).toString(Qt::ISODate).toStdString(), i % 3 ? "sent" : "partial",
                              "115.00", i % 3 ? "0.00" : "15.00", "2026-01-01T00:00:00Z", "2026-01-01T00:00:00Z"});
            }
        });
    }

    LocalStore& store() { return _store; }
    std::string path() const { return _db->path(); }

private:
    QTemporaryDir _dir;
    std::unique_ptr<AppDatabase> _db;
    LocalStore _store;
};

InvoiceBooks& books() {
    static InvoiceBooks made;
    return made;
}

double bareNanos = 0;
double listNanos = 0;

void BM_BareSelect(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(books().path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, kSelect, -1, &statement, nullptr);
    std::size_t bytes = 0;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        sqlite3_reset(statement);
        sqlite3_bind_text(statement, 1, "invoice", -1, SQLITE_STATIC);
        while (sqlite3_step(statement) == SQLITE_ROW)
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
                bytes += static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
    }
    bareNanos = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - started).count() /
                static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(bytes);
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

void BM_SalesListLoad(benchmark::State& state) {
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const Rows rows = DocumentListQuery::documents(books().store(), "invoice");
        const DocumentSummary summary = DocumentSummary::of(rows, QDate(2026, 12, 16));
        Rows shown;
        for (const Row& row : rows)
            if (matchesSearch(row, {"number", "contact_name"}, ""))
                shown.push_back(row);
        benchmark::DoNotOptimize(summary.open);
        benchmark::DoNotOptimize(shown.data());
    }
    listNanos = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - started).count() /
                static_cast<double>(state.iterations());
    if (bareNanos > 0)
        state.counters["ratio_to_bare_select"] = listNanos / bareNanos;
}

} // namespace

BENCHMARK(BM_BareSelect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalesListLoad)->Unit(benchmark::kMillisecond);
