#include "invoice_books.h"

#include "core/services/aging_as_at.h"
#include "core/services/ledger_query.h"
#include "features/sales/data/document_list_query.h"

#include <chrono>
#include <map>
#include <string>

// Opening the sales list (its tiles and first page) and the aging of what customers owe,
// at 1,000 and at 100,000 invoices, each 100,000 run printing its ratio to the 1,000 one;
// and the memory that opening each list (those two and the receivables ledger) adds at
// 100,000 invoices of which 90,000 are open, against a limit of 20 MB (books of the
// shape `InvoiceBooks` gives).
namespace {

constexpr int kPage = 200;
constexpr int kOpenInMemoryBooks = 90000;

// What the sales list reads when it opens: the tiles and the first page of rows.
std::size_t openSalesList(LocalStore& store) {
    const DocumentSummary summary = DocumentListQuery::summary(store, "invoice", InvoiceBooks::today, true);
    const Rows page = DocumentListQuery::documents(store, "invoice", "", nullptr, kPage);
    benchmark::DoNotOptimize(summary.owed);
    return page.size();
}

// The ledger of what customers owe over this fiscal year: its figures and first page.
std::size_t openReceivablesLedger(LocalStore& store) {
    const std::string receivable = store.query("SELECT id FROM accounts WHERE code = '1100'").front()["id"];
    const LedgerQuery query(store, receivable, std::chrono::year(2026) / 4 / 1, std::chrono::year(2027) / 3 / 31);
    const LedgerSummary summary = query.summary();
    return query.lines(nullptr, kPage, summary.openingBalance).size();
}

std::size_t openAging(LocalStore& store) {
    return AgingAsAt(store).rows(std::chrono::year_month_day{std::chrono::year(2026) / 12 / 16}, true).size();
}

void BM_SalesListOpen(benchmark::State& state) {
    timeOpening(state, "sales", openSalesList);
}

void BM_AgingOpen(benchmark::State& state) {
    timeOpening(state, "aging", openAging);
}

// Each list opened on a connection of its own, as a freshly opened business would.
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
