#include "core/accounting/account_service.h"
#include "core/accounting/journal_service.h"
#include "core/database/app_database.h"
#include "core/database/local_store.h"
#include "core/services/document_service.h"
#include "core/services/seed_service.h"
#include "core/services/stock_service.h"
#include "core/sync/number_service.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// Posting invoices of three lines, one of them a stock-tracked product, on this computer.
namespace {

constexpr int kInvoices = 10000;

void BM_PostInvoicesWithStock(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = AppDatabase::file(dir.path().toStdString() + "/bench.sqlite");
        LocalStore store(*db);
        SeedService(store).seedOfflineBusiness(4);
        AccountService accounts(store);
        JournalService journal(store, std::nullopt);
        StockService stock(store, accounts, journal);
        NumberService numbers(store, StorageMode::offline);
        DocumentService documents(nullptr, store, accounts, journal, stock, numbers, std::nullopt, "SZL");
        const std::string customer = store.save("contacts", {{"name", "Customer"}})["id"];
        const std::string tea =
            store.save("items", {{"name", "Tea"}, {"kind", "product"}, {"track_stock", 1}})["id"];
        stock.openingStock(tea, Qty::units(kInvoices * 2), Money::parse("4.00"), dates::today());
        state.ResumeTiming();

        for (int i = 0; i < kInvoices; ++i) {
            DocumentInput invoice;
            invoice.docType = "invoice";
            invoice.contactId = customer;
            invoice.issueDate = dates::today();
            invoice.lines = {
                {tea, std::nullopt, "Tea", Qty::units(2), Money::parse("9.99"), "15"},
                {std::nullopt, std::nullopt, "Delivery", Qty::units(1), Money::parse("25.00"), "15"},
                {std::nullopt, std::nullopt, "Packing", Qty::parse("0.5"), Money::parse("3.00"), "0"}};
            QCoro::waitFor(documents.saveAndPost(std::move(invoice)));
        }
    }
    state.counters["invoices_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kInvoices), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_PostInvoicesWithStock)->Unit(benchmark::kMillisecond)->Iterations(1);
