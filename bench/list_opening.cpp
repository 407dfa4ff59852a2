#include "list_opening.h"

#include "core/database/app_database.h"
#include "core/database/local_store.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>

namespace {

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace

double nanosPerOpen(benchmark::State& state, LocalStore& store, const ListOpen& open) {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(open(store));
    return std::chrono::duration<double, std::nano>(Clock::now() - started).count() /
           static_cast<double>(state.iterations());
}

void recordMemoryAdded(benchmark::State& state, const std::string& path, const std::map<std::string, ListOpen>& lists) {
    double most = 0;
    for (auto _ : state) {
        for (const auto& [name, open] : lists) {
            auto db = AppDatabase::file(path);
            LocalStore store(*db);
            const double before = residentMegabytes();
            benchmark::DoNotOptimize(open(store));
            const double added = residentMegabytes() - before;
            state.counters[name + "_added_mb"] = added;
            most = std::max(most, added);
        }
    }
    state.counters["most_added_mb"] = most;
    state.counters["limit_mb"] = 50;
}
