#include "core/database/app_database.h"
#include "core/database/local_store.h"
#include "core/network/api_client.h"
#include "core/network/token_store.h"
#include "core/sync/sync_engine.h"
#include "core/utils/dates.h"

#include "support/test_server.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <map>
#include <memory>

// A pull of 100,000 rows from the local test server into a new database: HTTP,
// decoding and one transaction per page of 300, as a first sync of a large business.
// The rows are what a trading business holds: 220 customers and 100 items, then invoices
// over three years, every day, each with its document, three document lines, journal
// entry and five journal lines, so the pull also keeps the ledger totals.
namespace {

constexpr int kRows = 100000;
constexpr int kPage = 300;
constexpr int kCustomers = 220;
constexpr int kItems = 100;
constexpr int kDays = 1095;
constexpr int kRowsPerInvoice = 10;

using Json = ApiClient::Json;

Json stamped(const std::string& id, Json row) {
    row["id"] = id;
    row["version"] = 1;
    row["created_at"] = "2024-05-01T10:00:00.000Z";
    row["updated_at"] = "2024-05-01T10:00:00.000Z";
    return row;
}

// The `k`th row of invoice `n`, with the table it belongs to.
std::pair<const char*, Json> invoiceRow(int n, int k) {
    const std::string invoice = "inv-" + std::to_string(n);
    const std::string entry = "je-" + std::to_string(n);
    const std::string day = dates::iso(dates::addDays(dates::fromYmd(2023, 4, 1), n % kDays));
    const std::string customer = "cus-" + std::to_string(n % kCustomers);
    if (k == 0)
        return {"documents", stamped(invoice, {{"doc_type", "invoice"},
                                               {"number", "INV-" + std::to_string(n + 1)},
                                               {"contact_id", customer},
                                               {"issue_date", day},
                                               {"status", "sent"},
                                               {"subtotal", "46.48"},
                                               {"tax_total", "6.47"},
                                               {"total", "52.95"},
                                               {"journal_entry_id", entry}})};
    if (k <= 3)
        return {"document_lines", stamped(invoice + "-" + std::to_string(k),
                                          {{"document_id", invoice},
                                           {"line_no", k},
                                           {"item_id", "item-" + std::to_string((n * 3 + k) % kItems)},
                                           {"description", "Line"},
                                           {"quantity", "2"},
                                           {"unit_price", "9.99"},
                                           {"tax_rate", "15"},
                                           {"line_total", "19.98"}})};
    if (k == 4)
        return {"journal_entries", stamped(entry, {{"entry_number", "JE-" + std::to_string(n)},
                                                   {"entry_date", day},
                                                   {"source_type", "document"},
                                                   {"source_id", invoice},
                                                   {"total_amount", "52.95"}})};
    static const char* accounts[] = {"acc-1100", "acc-4000", "acc-2100", "acc-5000", "acc-1200"};
    static const char* debits[] = {"52.95", "0", "0", "8.00", "0"};
    static const char* credits[] = {"0", "46.48", "6.47", "0", "8.00"};
    const int line = k - 5;
    return {"journal_lines", stamped(entry + "-" + std::to_string(line),
                                     {{"entry_id", entry},
                                      {"line_no", line + 1},
                                      {"account_id", accounts[line]},
                                      {"contact_id", line == 0 ? Json(customer) : Json()},
                                      {"debit", debits[line]},
                                      {"credit", credits[line]}})};
}

// The `i`th row of the pull: the customers, the items, then the invoices.
std::pair<const char*, Json> pulledRow(int i) {
    if (i < kCustomers)
        return {"contacts", stamped("cus-" + std::to_string(i), {{"type", "customer"},
                                                                 {"name", "Customer " + std::to_string(i)},
                                                                 {"email", "buyer" + std::to_string(i) + "@example.com"},
                                                                 {"opening_balance", "0"},
                                                                 {"is_active", 1}})};
    if (i < kCustomers + kItems)
        return {"items", stamped("item-" + std::to_string(i - kCustomers),
                                 {{"name", "Item " + std::to_string(i - kCustomers)}, {"unit_price", "9.99"}})};
    const int n = i - kCustomers - kItems;
    return invoiceRow(n / kRowsPerInvoice, n % kRowsPerInvoice);
}

// The pages, answered by their "since", built before anything is timed.
std::map<std::string, std::string> pages() {
    std::map<std::string, std::string> bodies;
    for (int since = 0; since < kRows; since += kPage) {
        const int end = std::min(since + kPage, kRows);
        Json changes = Json::array();
        for (int i = since; i < end; ++i) {
            auto [table, row] = pulledRow(i);
            changes.push_back({{"table", table}, {"row", std::move(row)}});
        }
        const Json page = {{"changes", changes}, {"next_seq", end}, {"has_more", end < kRows}};
        bodies[std::to_string(since)] = Json({{"data", page}}).dump();
    }
    return bodies;
}

// One fresh business with everything the engine needs.
struct Business {
    explicit Business(const std::string& baseUrl)
        : db(AppDatabase::file(folder() + "/bench.sqlite")), store(*db),
          tokens(folder() + "/session.bin", DataProtection(folder() + "/config")),
          api(
              tokens, "bench-device", [] {}, baseUrl),
          engine(store, api) {
        store.getMeta("server_seq"); // creates the database before the timing starts
    }
    std::string folder() const { return dir.path().toStdString(); }

    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> db;
    LocalStore store;
    TokenStore tokens;
    ApiClient api;
    SyncEngine engine;
};

void BM_SyncEnginePull(benchmark::State& state) {
    TestServer server;
    const auto bodies = pages();
    // Sent as bytes: the test server compresses JSON replies with brotli, whose cost
    // belongs to the server and would swamp what is measured here.
    server.on("GET", "/sync/pull", [&bodies](const TestRequest& request) {
        return TestResponse::bytes(bodies.at(request.param("since").value_or("0")));
    });

    for (auto _ : state) {
        state.PauseTiming();
        auto business = std::make_unique<Business>(server.baseUrl());
        state.ResumeTiming();

        const SyncResult result = QCoro::waitFor(business->engine.sync());

        state.PauseTiming();
        business.reset();
        if (result.error || result.pulled != kRows) {
            state.SkipWithError(("the pull did not complete: " + result.toString()).c_str());
            break;
        }
        state.ResumeTiming();
    }
    state.counters["rows_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kRows), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_SyncEnginePull)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
