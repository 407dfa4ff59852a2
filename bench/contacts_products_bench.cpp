#include "list_opening.h"

#include "core/database/app_database.h"
#include "core/database/local_store.h"
#include "core/services/seed_service.h"
#include "core/utils/dates.h"
#include "features/contacts/data/contact_list_query.h"
#include "features/products/data/item_list_query.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

// Opening the contacts list (its first page with balances) and the products list (the
// four stock figures, kept by the database, and its first page with what is on hand), in a small business and
// in a big one, the big run printing its ratio to the small one; and the memory that
// opening each adds in the big one.
//
// Shape: a seeded business, then by bare set inserts (the services would take minutes
// at this size) contacts of whom one in eight are suppliers and one in fifty inactive,
// named in no particular order; items of which two in five are stock-tracked products
// with an opening movement each (one in ten of those at or below its reorder level, one
// in twenty-five out of stock) and the rest services; and invoices and bills over three
// years, contacts in turn, the latest 300 open, a third of those part paid, the rest
// paid or (one in a hundred) void. Small: 250 contacts, 250 items, 1,000 documents (so
// each list fills its first page of 200 there too, and the ratio is one of the books'
// size alone). Big: 20,000 contacts, 20,000 items, 100,000 documents.
namespace {

struct Shape {
    int contacts;
    int items;
    int documents;
};

constexpr Shape kSmall{250, 250, 1000};
constexpr Shape kBig{20000, 20000, 100000};
constexpr int kOpen = 300;
constexpr int kPage = 200;

class Books {
public:
    static Books& of(const Shape& shape) {
        static std::map<int, std::unique_ptr<Books>> made;
        auto& books = made[shape.documents];
        if (!books)
            books.reset(new Books(shape));
        return *books;
    }

    LocalStore& store() { return _store; }
    const std::string& path() const { return _path; }

private:
    explicit Books(const Shape& shape)
        : _path(_dir.path().toStdString() + "/bench.sqlite"), _db(AppDatabase::file(_path)), _store(*_db) {
        SeedService(_store).seedOfflineBusiness(4, dates::today());
        _db->transaction([&] { fill(shape); });
    }

    void fill(const Shape& shape) {
        const std::string stamp = "'2024-01-01T00:00:00.000Z', '2024-01-01T00:00:00.000Z'";
        // (i * 7919) % n scatters the names over the id order.
        _db->execute("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?1) "
                     "INSERT INTO contacts (id, created_at, updated_at, type, name, email, phone, is_active) "
                     "SELECT 'contact-' || i, " + stamp + ", CASE WHEN i % 8 = 0 THEN 'supplier' ELSE 'customer' END, "
                     "'Contact ' || printf('%06d', (i * 7919) % ?1), 'buyer' || i || '@example.com', "
                     "'76' || printf('%06d', i), CASE WHEN i % 50 = 49 THEN 0 ELSE 1 END FROM n",
                     {shape.contacts});
        _db->execute("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?1) "
                     "INSERT INTO items (id, created_at, updated_at, kind, sku, name, unit_price, cost_price, "
                     "track_stock, unit, reorder_level) "
                     "SELECT 'item-' || i, " + stamp + ", CASE WHEN i % 5 < 2 THEN 'product' ELSE 'service' END, "
                     "'SKU-' || i, 'Item ' || printf('%06d', (i * 7919) % ?1), '115.00', '61.25', "
                     "CASE WHEN i % 5 < 2 THEN 1 ELSE 0 END, 'pcs', '10' FROM n",
                     {shape.items});
        _db->execute("INSERT INTO stock_movements (id, created_at, updated_at, item_id, movement_date, "
                     "movement_type, quantity, unit_cost, source_type) "
                     "SELECT 'move-' || id, created_at, updated_at, id, '2024-01-01', 'opening', "
                     "CASE WHEN rowid % 25 = 0 THEN '0' WHEN rowid % 10 = 0 THEN '7' ELSE '250.5' END, '61.25', "
                     "'opening' FROM items WHERE track_stock = 1",
                     {});
        _db->execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
                     "INSERT INTO documents (id, created_at, updated_at, doc_type, number, contact_id, issue_date, "
                     "due_date, status, subtotal, total, amount_paid) "
                     "SELECT 'doc-' || i, " + stamp + ", CASE WHEN i % 8 = 0 THEN 'bill' ELSE 'invoice' END, "
                     "'DOC-' || printf('%06d', i), 'contact-' || (i % ?2), d, date(d, '+30 days'), s, '115.00', "
                     "'115.00', CASE s WHEN 'paid' THEN '115.00' WHEN 'partial' THEN '15.00' ELSE '0' END "
                     "FROM (SELECT i, date('2026-12-16', '-' || ((?1 - i) * 1095 / ?1) || ' days') AS d, "
                     "CASE WHEN ?1 - i < ?3 THEN CASE i % 3 WHEN 0 THEN 'partial' ELSE 'sent' END "
                     "WHEN i % 100 = 0 THEN 'void' ELSE 'paid' END AS s FROM n)",
                     {shape.documents, shape.contacts, kOpen});
    }

    QTemporaryDir _dir;
    std::string _path;
    std::unique_ptr<AppDatabase> _db;
    LocalStore _store;
};

// What the contacts list reads when it opens.
std::size_t openContacts(LocalStore& store) {
    benchmark::DoNotOptimize(ContactListQuery::any(store));
    return ContactListQuery::contacts(store, "all", "", nullptr, kPage).size();
}

// What the products list reads when it opens on its first tab.
std::size_t openProducts(LocalStore& store) {
    const StockStats stats = ItemListQuery::stats(store);
    benchmark::DoNotOptimize(stats.value);
    benchmark::DoNotOptimize(ItemListQuery::any(store));
    return ItemListQuery::items(store, "", nullptr, kPage).size();
}

std::map<std::string, double> nanosAtSmall;

// Times `open` over the small (range 0) or big (range 1) books; the big run prints its
// ratio to the small run of the same name.
void timeOpening(benchmark::State& state, const std::string& name, const ListOpen& open) {
    const bool big = state.range(0) == 1;
    LocalStore& store = Books::of(big ? kBig : kSmall).store();
    const double nanos = nanosPerOpen(state, store, open);
    if (!big)
        nanosAtSmall[name] = nanos;
    else if (nanosAtSmall.count(name)) {
        state.counters["ratio_to_small"] = nanos / nanosAtSmall[name];
        state.counters["ratio_limit"] = 2;
    }
}

void BM_ContactsListOpen(benchmark::State& state) {
    timeOpening(state, "contacts", openContacts);
}

void BM_ProductsListOpen(benchmark::State& state) {
    timeOpening(state, "products", openProducts);
}

// Each list opened on a connection of its own, as a freshly opened business would.
void BM_ContactsProductsMemoryBig(benchmark::State& state) {
    const std::string path = Books::of(kBig).path();
    const std::map<std::string, ListOpen> lists = {{"contacts", openContacts}, {"products", openProducts}};
    recordMemoryAdded(state, path, lists, 50);
}

} // namespace

BENCHMARK(BM_ContactsListOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProductsListOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContactsProductsMemoryBig)->Iterations(1)->Unit(benchmark::kMillisecond);
