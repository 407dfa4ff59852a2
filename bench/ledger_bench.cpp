#include "invoice_books.h"

#include "core/services/ledger_query.h"

#include <chrono>
#include <string>

// Opening the general ledger of what customers owe over this fiscal year, as the ledger
// tab does (its figures, its first page and the page the first scroll reads), at 1,000
// and at 100,000 invoices; the 100,000 run prints its ratio to the 1,000 one beside the
// most it may be. Every invoice and payment of the books has a receivables line.
namespace {

constexpr int kPage = 200;
constexpr double kRatioLimit = 2;

std::size_t openReceivablesLedger(LocalStore& store) {
    const std::string receivable = store.query("SELECT id FROM accounts WHERE code = '1100'").front()["id"];
    const LedgerQuery query(store, receivable, std::chrono::year(2026) / 4 / 1,
                            std::chrono::year(2026) / 12 / 16);
    const LedgerSummary summary = query.summary();
    const std::vector<LedgerLine> first = query.lines(nullptr, kPage, summary.openingBalance);
    if (first.empty())
        return 0;
    return first.size() + query.lines(&first.back(), kPage, summary.openingBalance).size();
}

void BM_ReceivablesLedgerOpen(benchmark::State& state) {
    timeOpening(state, "ledger", openReceivablesLedger);
    if (state.range(0) != 1000)
        state.counters["ratio_limit"] = kRatioLimit;
}

} // namespace

BENCHMARK(BM_ReceivablesLedgerOpen)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
