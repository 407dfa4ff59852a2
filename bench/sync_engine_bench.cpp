#include "core/database/app_database.h"
#include "core/database/local_store.h"
#include "core/network/api_client.h"
#include "core/network/token_store.h"
#include "core/sync/sync_engine.h"

#include "support/test_server.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <map>
#include <memory>

// A pull of 100,000 rows from the local test server into a new database: HTTP,
// decoding and one transaction per page of 300, as a first sync of a large business.
namespace {

constexpr int kRows = 100000;
constexpr int kPage = 300;

using Json = ApiClient::Json;

// The pages, answered by their "since", built before anything is timed.
std::map<std::string, std::string> pages() {
    std::map<std::string, std::string> bodies;
    for (int since = 0; since < kRows; since += kPage) {
        const int end = std::min(since + kPage, kRows);
        Json changes = Json::array();
        for (int i = since; i < end; ++i)
            changes.push_back({{"table", "contacts"},
                               {"row",
                                {{"id", "srv-" + std::to_string(i)},
                                 {"version", 1},
                                 {"created_at", "2024-05-01T10:00:00.000Z"},
                                 {"updated_at", "2024-05-01T10:00:00.000Z"},
                                 {"type", "customer"},
                                 {"name", "Customer " + std::to_string(i)},
                                 {"email", "buyer" + std::to_string(i) + "@example.com"},
                                 {"opening_balance", "0"},
                                 {"is_active", 1}}}});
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
        if (result.error || result.pulled != kRows)
            state.SkipWithError(("the pull did not complete: " + result.toString()).c_str());
        business.reset();
        state.ResumeTiming();
    }
    state.counters["rows_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kRows), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_SyncEnginePull)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
