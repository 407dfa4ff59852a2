/*
 * Measures what opening a list costs in time and in resident memory. Time is averaged over
 * repeated openings on one store, while memory uses a new connection for each list. The memory
 * figure is the peak since a reset less the resident size read just after that reset.
 */
#include "list_opening.h"

#include "core/database/app_database.h"
#include "core/database/local_store.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

// A line of /proc/self/status ("VmRSS:", "VmHWM:") in megabytes.
double statusMegabytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string name;
    double kilobytes = 0;
    while (status >> name) {
        if (name == key && status >> kilobytes)
            return kilobytes / 1024.0;
        status.ignore(1 << 12, '\n');
    }
    // A key that is absent, or a file that can't be read, gives 0 rather than an error.
    return 0;
}

void startPeak() {
    // Trimming comes before the reset because the new peak starts from the resident size of that
    // moment.
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

double nanosPerOpen(benchmark::State& state, LocalStore& store, const ListOpen& open) {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(open(store));
    return std::chrono::duration<double, std::nano>(Clock::now() - started).count() /
           static_cast<double>(state.iterations());
}

void recordMemoryAdded(benchmark::State& state, const std::string& path, const std::map<std::string, ListOpen>& lists,
                       double limitMb) {
    double most = 0;
    for (auto _ : state) {
        for (const auto& [name, open] : lists) {
            auto db = AppDatabase::file(path);
            LocalStore store(*db);
            startPeak();
            const double before = statusMegabytes("VmRSS:");
            benchmark::DoNotOptimize(open(store));
            const double added = statusMegabytes("VmHWM:") - before;
            // A later iteration overwrites this counter, while `most` keeps the largest value of
            // all iterations.
            state.counters[name + "_added_mb"] = added;
            most = std::max(most, added);
        }
    }
    state.counters["most_added_mb"] = most;
    state.counters["limit_mb"] = limitMb;
    state.counters["most_to_limit"] = most / limitMb;
}
