/*
 * Builds databases of invoices in a requested size, keeps them for the life of the process, and
 * times how long a list takes to open over them. Building goes from a seeded business, to
 * customers and items saved through the store, to set inserts for documents, payments and the
 * journal. Those inserts depend on their order, since the later ones select from the rows the
 * earlier ones wrote. The timing function takes its books from the same cache and sets larger
 * sizes against the run with 1,000 invoices.
 */
#include "invoice_books.h"

#include "core/services/seed_service.h"
#include "core/utils/dates.h"

#include <map>
#include <utility>

namespace {

constexpr int kCustomers = 500;
constexpr int kItems = 100;
// These come just behind the open invoices in age, and have no payment and no journal entry.
constexpr int kDrafts = 20;

} // namespace

// Each pair of sizes is built on its first request and shared afterwards, so a caller that changes
// the books changes them for later benchmarks too. If building throws, the slot stays empty and
// the next call tries again.
InvoiceBooks& InvoiceBooks::of(int invoices, int open) {
    static std::map<std::pair<int, int>, std::unique_ptr<InvoiceBooks>> made;
    auto& books = made[{invoices, open}];
    if (!books)
        books.reset(new InvoiceBooks(invoices, open));
    return *books;
}

// The initialisers feed one another, from folder to path to database to store, so the class must
// declare these members in that order.
InvoiceBooks::InvoiceBooks(int invoices, int open)
    : _path(_dir.path().toStdString() + "/bench.sqlite"), _db(AppDatabase::file(_path)), _store(*_db) {
    // Comes first because fill looks up accounts by code and adds none itself.
    SeedService(_store).seedOfflineBusiness(4, dates::today());
    _db->transaction([&] {
        // The ids are numbered from 0 so that fill can work them out by arithmetic instead of
        // looking them up; the same goes for the items.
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

void InvoiceBooks::fill(int invoices, int open) {
    // The code must exist, because front() on an empty result is undefined.
    const auto account = [this](const char* code) {
        return _store.query("SELECT id FROM accounts WHERE code = ?", {code}).front()["id"].get<std::string>();
    };
    const std::string bank = account("1010"), receivable = account("1100"), sales = account("4000");
    // With 1,000 invoices and 300 open, numbers 701 to 1000 are partial (multiples of 3) or sent,
    // 681 to 700 are drafts, and the older ones are paid, save every hundredth, which is void.
    // Ages use whole-number division: invoice 1 lies 999 * 1095 / 1000 = 1093 days back. As 7 and
    // 500 share no factor, any 500 invoices in a row reach all the customers.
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
            {invoices, kCustomers, today.toString(Qt::ISODate).toStdString(), open, kDrafts});
        _db->execute("INSERT INTO document_lines (id, created_at, updated_at, document_id, item_id, "
                     "description, quantity, unit_price, line_total) "
                     "SELECT id || '-1', created_at, updated_at, id, 'item-' || (rowid % ?), 'Work', '1', "
                     "'115.00', '115.00' FROM documents WHERE id LIKE 'doc-%'",
                     {kItems});
        // One payment for each paid or partial invoice, matching its amount_paid. The two-argument
        // min compares ISO dates as text and keeps a recent invoice's payment from falling after
        // today.
        _db->execute("INSERT INTO payments (id, created_at, updated_at, direction, contact_id, payment_date, "
                     "amount, deposit_account_id) "
                     "SELECT 'pay-' || id, created_at, updated_at, 'in', contact_id, "
                     "min(date(issue_date, '+20 days'), ?), CASE status WHEN 'paid' THEN '115.00' "
                     "ELSE '15.00' END, ? FROM documents WHERE status IN ('paid', 'partial')",
                     {today.toString(Qt::ISODate).toStdString(), bank});
        // Cutting the first four characters turns "pay-doc-7" back into "doc-7", the invoice it
        // settles.
        _db->execute("INSERT INTO payment_allocations (id, created_at, updated_at, payment_id, document_id, "
                     "amount) SELECT 'alloc-' || id, created_at, updated_at, id, substr(id, 5), amount "
                     "FROM payments WHERE id LIKE 'pay-doc-%'",
                     {});
        // Each posted invoice debits what customers owe, each payment credits it, and so
        // does each opening balance (on the side of an invoice, against opening equity).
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

void timeOpening(benchmark::State& state, const std::string& name, const ListOpen& open) {
    // Outlives the call, because the sizes run as separate calls and the library may repeat one
    // while settling its iteration count; the latest figure for 1,000 replaces the one before.
    static std::map<std::string, double> nanosAtSmall;
    // The books are built before nanosPerOpen is called, so their making stays out of the figure
    // it returns.
    LocalStore& store = InvoiceBooks::of(static_cast<int>(state.range(0))).store();
    const double nanos = nanosPerOpen(state, store, open);
    // The run with 1,000 must come first under the same name; without it a larger size reports no
    // ratio. 60,000 ns against 40,000 gives 1.5.
    if (state.range(0) == 1000)
        nanosAtSmall[name] = nanos;
    else if (nanosAtSmall.count(name))
        state.counters["ratio_to_1000"] = nanos / nanosAtSmall[name];
}
