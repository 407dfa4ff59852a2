#include "list_opening.h"

#include "core/database/app_database.h"
#include "core/database/local_store.h"
#include "core/services/aging_as_at.h"
#include "core/services/ledger_query.h"
#include "core/services/seed_service.h"
#include "core/utils/dates.h"
#include "features/sales/data/document_list_query.h"

#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <utility>

// Opening the sales list (its tiles and first page) and the aging of what customers owe,
// at 1,000 and at 100,000 invoices, each 100,000 run printing its ratio to the 1,000 one;
// and the memory that opening each list (those two and the receivables ledger) adds at
// 100,000 invoices of which 90,000 are open, against a limit of 20 MB.
//
// Shape: a seeded business with 500 customers and 100 items saved through the row store,
// then by bare set inserts (the services would take minutes for 100,000) invoices spread
// over three years up to today, numbered INV-00001 onwards (so past INV-99999), each
// with one line of an item, customers in turn. The latest ones are open (300 for the
// timings, a third part paid), 20 more are drafts, one in a hundred of the rest is void,
// and every other one is paid by a payment of its own 20 days after issue (by today at
// the latest); every posted invoice and payment has its journal entry of two lines, and
// every fifth customer has an opening balance. The timed books owe on the same 300
// invoices; the larger has a hundred times the paid history.
namespace {

constexpr int kCustomers = 500;
constexpr int kItems = 100;
constexpr int kOpen = 300;
constexpr int kDrafts = 20;
constexpr int kPage = 200;
constexpr int kOpenInMemoryBooks = 90000;
const QDate kToday(2026, 12, 16);

class InvoiceBooks {
public:
    static InvoiceBooks& of(int invoices, int open = kOpen) {
        static std::map<std::pair<int, int>, std::unique_ptr<InvoiceBooks>> made;
        auto& books = made[{invoices, open}];
        if (!books)
            books.reset(new InvoiceBooks(invoices, open));
        return *books;
    }

    LocalStore& store() { return _store; }
    const std::string& path() const { return _path; }

private:
    InvoiceBooks(int invoices, int open)
        : _path(_dir.path().toStdString() + "/bench.sqlite"), _db(AppDatabase::file(_path)), _store(*_db) {
        SeedService(_store).seedOfflineBusiness(4, dates::today());
        _db->transaction([&] {
            for (int i = 0; i < kCustomers; ++i)
                _store.save("contacts", {{"id", "customer-" + std::to_string(i)},
                                         {"name", "Customer " + std::to_string(i)},
                                         {"type", "customer"}});
            for (int i = 0; i < kItems; ++i)
                _store.save("items", {{"id", "item-" + std::to_string(i)},
                                      {"name", "Item " + std::to_string(i)},
                                      {"unit_price", "115.00"}});
        });
        fill(invoices, open);
    }

    void fill(int invoices, int open) {
        const auto account = [this](const char* code) {
            return _store.query("SELECT id FROM accounts WHERE code = ?", {code}).front()["id"].get<std::string>();
        };
        const std::string bank = account("1010"), receivable = account("1100"), sales = account("4000");
        _db->transaction([&] {
            // i = 1 is the oldest; the status goes by how recent the invoice is.
            _db->execute(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
                "INSERT INTO documents (id, created_at, updated_at, doc_type, number, contact_id, issue_date, "
                "due_date, status, subtotal, total, amount_paid, journal_entry_id) "
                "SELECT 'doc-' || i, '2024-01-01T00:00:00.000Z', '2024-01-01T00:00:00.000Z', 'invoice', "
                "'INV-' || printf('%05d', i), 'customer-' || ((i * 7) % ?2), d, date(d, '+30 days'), s, "
                "'115.00', '115.00', CASE s WHEN 'paid' THEN '115.00' WHEN 'partial' THEN '15.00' ELSE '0' END, "
                "CASE s WHEN 'draft' THEN NULL ELSE 'je-' || i END "
                "FROM (SELECT i, date(?3, '-' || ((?1 - i) * 1095 / ?1) || ' days') AS d, "
                "CASE WHEN ?1 - i < ?4 THEN CASE i % 3 WHEN 0 THEN 'partial' ELSE 'sent' END "
                "WHEN ?1 - i < ?4 + ?5 THEN 'draft' WHEN i % 100 = 0 THEN 'void' ELSE 'paid' END AS s FROM n)",
                {invoices, kCustomers, kToday.toString(Qt::ISODate).toStdString(), open, kDrafts});
            _db->execute("INSERT INTO document_lines (id, created_at, updated_at, document_id, item_id, "
                         "description, quantity, unit_price, line_total) "
                         "SELECT id || '-1', created_at, updated_at, id, 'item-' || (rowid % ?), 'Work', '1', "
                         "'115.00', '115.00' FROM documents WHERE id LIKE 'doc-%'",
                         {kItems});
            _db->execute("INSERT INTO payments (id, created_at, updated_at, direction, contact_id, payment_date, "
                         "amount, deposit_account_id) "
                         "SELECT 'pay-' || id, created_at, updated_at, 'in', contact_id, "
                         "min(date(issue_date, '+20 days'), ?), CASE status WHEN 'paid' THEN '115.00' "
                         "ELSE '15.00' END, ? FROM documents WHERE status IN ('paid', 'partial')",
                         {kToday.toString(Qt::ISODate).toStdString(), bank});
            _db->execute("INSERT INTO payment_allocations (id, created_at, updated_at, payment_id, document_id, "
                         "amount) SELECT 'alloc-' || id, created_at, updated_at, id, substr(id, 5), amount "
                         "FROM payments WHERE id LIKE 'pay-doc-%'",
                         {});
            // Each posted invoice debits what customers owe, each payment credits it, and so
            // does each opening balance (on the same side as an invoice).
            _db->execute("INSERT INTO journal_entries (id, created_at, updated_at, entry_number, entry_date, "
                         "source_type, source_id, total_amount) "
                         "SELECT journal_entry_id, created_at, updated_at, 'JE-' || number, issue_date, 'document', "
                         "id, total FROM documents WHERE journal_entry_id IS NOT NULL "
                         "UNION ALL SELECT 'je-' || id, created_at, updated_at, 'JE-' || id, payment_date, "
                         "'payment', id, amount FROM payments "
                         "UNION ALL SELECT 'je-' || id, created_at, updated_at, 'JE-' || id, '2024-01-01', "
                         "'opening', id, '1250.50' FROM contacts WHERE id LIKE 'customer-%' AND rowid % 5 = 0",
                         {});
            _db->execute("INSERT INTO journal_lines (id, created_at, updated_at, entry_id, line_no, account_id, "
                         "contact_id, debit, credit) "
                         "SELECT je.id || '-' || k.no, je.created_at, je.updated_at, je.id, k.no, "
                         "CASE WHEN (je.source_type = 'payment') = (k.no = 2) THEN ?1 "
                         "WHEN je.source_type = 'document' THEN ?2 WHEN je.source_type = 'opening' THEN ?4 "
                         "ELSE ?3 END, "
                         "CASE je.source_type WHEN 'opening' THEN CASE k.no WHEN 1 THEN je.source_id END "
                         "WHEN 'document' THEN d.contact_id ELSE p.contact_id END, "
                         "CASE k.no WHEN 1 THEN je.total_amount ELSE '0' END, "
                         "CASE k.no WHEN 2 THEN je.total_amount ELSE '0' END "
                         "FROM journal_entries je LEFT JOIN documents d ON d.id = je.source_id "
                         "LEFT JOIN payments p ON p.id = je.source_id, "
                         "(SELECT 1 AS no UNION ALL SELECT 2) k",
                         {receivable, sales, bank, account("3000")});
        });
    }

    QTemporaryDir _dir;
    std::string _path;
    std::unique_ptr<AppDatabase> _db;
    LocalStore _store;
};

// What the sales list reads when it opens: the tiles and the first page of rows.
std::size_t openSalesList(LocalStore& store) {
    const DocumentSummary summary = DocumentListQuery::summary(store, "invoice", kToday);
    const Rows page = DocumentListQuery::documents(store, "invoice", "", nullptr, kPage);
    benchmark::DoNotOptimize(summary.open);
    return page.size();
}

// The ledger of what customers owe over this fiscal year: its figures and first page.
std::size_t openReceivablesLedger(LocalStore& store) {
    const std::string receivable = store.query("SELECT id FROM accounts WHERE code = '1100'").front()["id"];
    const LedgerQuery query(store, receivable, std::chrono::year(2026) / 4 / 1, std::chrono::year(2027) / 3 / 31);
    const LedgerSummary summary = query.summary();
    return query.lines(0, kPage, summary.openingBalance).size();
}

std::size_t openAging(LocalStore& store) {
    return AgingAsAt(store).rows(std::chrono::year_month_day{std::chrono::year(2026) / 12 / 16}, true).size();
}

std::map<std::string, double> nanosAtSmall;

// Times `open` over the books of state.range(0) invoices; the 100,000 run prints its
// ratio to the 1,000 run of the same name.
void timeOpening(benchmark::State& state, const std::string& name, const ListOpen& open) {
    LocalStore& store = InvoiceBooks::of(static_cast<int>(state.range(0))).store();
    const double nanos = nanosPerOpen(state, store, open);
    if (state.range(0) == 1000)
        nanosAtSmall[name] = nanos;
    else if (nanosAtSmall.count(name))
        state.counters["ratio_to_1000"] = nanos / nanosAtSmall[name];
}

void BM_SalesListOpen(benchmark::State& state) {
    timeOpening(state, "sales", openSalesList);
}

void BM_AgingOpen(benchmark::State& state) {
    timeOpening(state, "aging", openAging);
}

// Each list opened on a connection of its own, as a freshly opened business would,
// its rows kept while the resident size is read.
void BM_ListMemoryAt100000(benchmark::State& state) {
    const std::string path = InvoiceBooks::of(100000, kOpenInMemoryBooks).path();
    const std::map<std::string, ListOpen> lists = {
        {"sales", openSalesList}, {"aging", openAging}, {"ledger", openReceivablesLedger}};
    recordMemoryAdded(state, path, lists, 20);
}

} // namespace

BENCHMARK(BM_SalesListOpen)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AgingOpen)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListMemoryAt100000)->Iterations(1)->Unit(benchmark::kMillisecond);
