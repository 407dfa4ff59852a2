#include "core/accounting/account_service.h"
#include "core/accounting/journal_service.h"
#include "core/database/app_database.h"
#include "core/database/local_store.h"
#include "core/database/schema.h"
#include "core/database/sqlite_connection.h"
#include "core/services/document_service.h"
#include "core/services/seed_service.h"
#include "core/services/stock_service.h"
#include "core/sync/number_service.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

// Posting invoices of three lines, one of them a stock-tracked product, on this computer,
// in wall time: against bare prepared inserts of the rows the posting wrote, and into books
// that already hold many documents against the same into empty books.
namespace {

constexpr int kInvoices = 10000;
constexpr int kDocumentsBefore = 100000;
constexpr int kPairInvoices = 2000;
constexpr int kPairRounds = 10;

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The tables a posted invoice writes to.
const char* const writtenTables[] = {"documents",       "document_lines", "journal_entries", "journal_lines",
                                     "stock_movements", "audit_logs",     "number_sequences"};

class Business {
public:
    explicit Business(int documentsBefore)
        : _db(AppDatabase::file(_dir.path().toStdString() + "/bench.sqlite")), _store(*_db), _accounts(_store),
          _journal(_store, std::nullopt), _stock(_store, _accounts, _journal),
          _numbers(_store, StorageMode::offline),
          _documents(nullptr, _store, _accounts, _journal, _stock, _numbers, std::nullopt, "SZL") {
        SeedService(_store).seedOfflineBusiness(4, dates::today());
        _customer = _store.save("contacts", {{"name", "Customer"}})["id"];
        _tea = _store.save("items", {{"name", "Tea"}, {"kind", "product"}, {"track_stock", 1}})["id"];
        _stock.openingStock(_tea, Qty::units((kInvoices + documentsBefore) * 2), Money::parse("4.00"),
                            dates::today());
        if (documentsBefore > 0)
            fill(documentsBefore);
    }

    // Wall seconds for posting `count` invoices, one after another.
    double post(int count) {
        const auto started = Clock::now();
        for (int i = 0; i < count; ++i) {
            DocumentInput invoice;
            invoice.docType = "invoice";
            invoice.contactId = _customer;
            invoice.issueDate = dates::today();
            invoice.lines = {
                {_tea, std::nullopt, "Tea", Qty::units(2), Money::parse("9.99"), "15"},
                {std::nullopt, std::nullopt, "Delivery", Qty::units(1), Money::parse("25.00"), "15"},
                {std::nullopt, std::nullopt, "Packing", Qty::parse("0.5"), Money::parse("3.00"), "0"}};
            QCoro::waitFor(_documents.saveAndPost(std::move(invoice)));
        }
        return seconds(Clock::now() - started);
    }

    // Wall seconds for inserting every row the postings wrote into a bare copy of their
    // tables (no index, no trigger), with one prepared statement per table.
    double bareInserts() {
        QTemporaryDir dir;
        SqliteConnection bare(dir.path().toStdString() + "/bare.sqlite");
        for (const char* table : writtenTables)
            bare.exec(Schema::table(table)->createStatement());
        std::vector<std::pair<std::string, Rows>> rows;
        for (const char* table : writtenTables)
            rows.emplace_back(table, _store.query(std::string("SELECT * FROM ") + table));
        const auto started = Clock::now();
        bare.exec("BEGIN IMMEDIATE");
        for (const auto& [table, tableRows] : rows) {
            if (tableRows.empty())
                continue;
            std::string columns, marks;
            for (const auto& [column, value] : tableRows.front().items()) {
                columns += (columns.empty() ? "" : ",") + column;
                marks += marks.empty() ? "?" : ",?";
            }
            const std::string sql = "INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")";
            for (const auto& row : tableRows) {
                SqlArgs args;
                for (const auto& [column, value] : row.items())
                    args.push_back(value);
                bare.execute(sql, args);
            }
        }
        bare.exec("COMMIT TRANSACTION");
        return seconds(Clock::now() - started);
    }

private:
    // Sent invoices with their lines, entries and stock movements, by bare inserts.
    void fill(int documents) {
        _db->transaction([&] {
            const auto ids = _accounts.idsByCode();
            _db->execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                         "INSERT INTO documents (id, created_at, updated_at, doc_type, number, contact_id, "
                         "issue_date, status, subtotal, tax_total, total, journal_entry_id) "
                         "SELECT 'doc-' || i, '2024-01-01T00:00:00.000Z', '2024-01-01T00:00:00.000Z', 'invoice', "
                         "'OLD-' || i, ?, date('2024-01-01', '+' || (i % 700) || ' days'), 'sent', "
                         "'46.48', '6.47', '52.95', 'je-' || i FROM n",
                         {documents, _customer});
            _db->execute("INSERT INTO document_lines (id, created_at, updated_at, document_id, line_no, item_id, "
                         "description, quantity, unit_price, tax_rate, tax_amount, line_total) "
                         "SELECT d.id || '-' || k.no, d.created_at, d.updated_at, d.id, k.no, "
                         "CASE k.no WHEN 1 THEN ? END, 'Line', '2', '9.99', '15', '3.00', '19.98' "
                         "FROM documents d, (SELECT 1 AS no UNION ALL SELECT 2 UNION ALL SELECT 3) k "
                         "WHERE d.id LIKE 'doc-%'",
                         {_tea});
            _db->execute("INSERT INTO journal_entries (id, created_at, updated_at, entry_number, entry_date, "
                         "source_type, source_id, total_amount) "
                         "SELECT journal_entry_id, created_at, updated_at, 'JE-' || number, issue_date, 'document', "
                         "id, total FROM documents WHERE id LIKE 'doc-%'",
                         {});
            _db->execute("INSERT INTO journal_lines (id, created_at, updated_at, entry_id, line_no, account_id, "
                         "debit, credit) "
                         "SELECT je.id || '-' || k.no, je.created_at, je.updated_at, je.id, k.no, "
                         "CASE k.no WHEN 1 THEN ? WHEN 2 THEN ? WHEN 3 THEN ? ELSE ? END, "
                         "CASE WHEN k.no IN (1, 4) THEN je.total_amount ELSE '0' END, "
                         "CASE WHEN k.no IN (2, 3) THEN je.total_amount ELSE '0' END "
                         "FROM journal_entries je, (SELECT 1 AS no UNION ALL SELECT 2 UNION ALL SELECT 3 "
                         "UNION ALL SELECT 4) k WHERE je.id LIKE 'je-%'",
                         {ids.at("1100"), ids.at("4000"), ids.at("1200"), ids.at("5000")});
            _db->execute("INSERT INTO stock_movements (id, created_at, updated_at, item_id, movement_date, "
                         "movement_type, quantity, unit_cost, source_type, source_id) "
                         "SELECT 'move-' || id, created_at, updated_at, ?, issue_date, 'sale', '-2', '4.00', "
                         "'document', id FROM documents WHERE id LIKE 'doc-%'",
                         {_tea});
        });
    }

    QTemporaryDir _dir;
    std::unique_ptr<AppDatabase> _db;
    LocalStore _store;
    AccountService _accounts;
    JournalService _journal;
    StockService _stock;
    NumberService _numbers;
    DocumentService _documents;
    std::string _customer;
    std::string _tea;
};

void BM_PostInvoicesWithStock(benchmark::State& state) {
    double posting = 0, bare = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Business business(0);
        state.ResumeTiming();
        posting += business.post(kInvoices);
        state.PauseTiming();
        bare += business.bareInserts();
        state.ResumeTiming();
    }
    state.counters["invoices_per_wall_second"] = static_cast<double>(state.iterations() * kInvoices) / posting;
    state.counters["ratio_to_bare_inserts"] = posting / bare;
}

void BM_PostIntoFullBooksAgainstEmpty(benchmark::State& state) {
    double full = 0, empty = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Business emptyBooks(0);
        Business fullBooks(kDocumentsBefore);
        // The same warm-up for both, so that neither pays for a cold statement cache.
        emptyBooks.post(10);
        fullBooks.post(10);
        // Rounds taken in turn, so that a change in the machine's load falls on both alike.
        for (int round = 0; round < kPairRounds; ++round) {
            state.ResumeTiming();
            full += fullBooks.post(kPairInvoices / kPairRounds);
            state.PauseTiming();
            empty += emptyBooks.post(kPairInvoices / kPairRounds);
        }
        state.ResumeTiming();
    }
    state.counters["full_invoices_per_wall_second"] =
        static_cast<double>(state.iterations() * kPairInvoices) / full;
    state.counters["ratio_to_empty_books"] = full / empty;
}

} // namespace

BENCHMARK(BM_PostInvoicesWithStock)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PostIntoFullBooksAgainstEmpty)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
