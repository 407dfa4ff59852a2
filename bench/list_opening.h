#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>
#include <map>
#include <string>

class LocalStore;

// How the list benchmarks open a list: the rows read, kept until the call returns.
using ListOpen = std::function<std::size_t(LocalStore&)>;

// A line of /proc/self/status ("VmRSS:", "VmHWM:") in megabytes.
double statusMegabytes(const std::string& key);
// Hands the memory freed so far back to the system and starts the peak resident size
// ("VmHWM:") afresh, so that what comes next counts in full, what it reuses of it too.
void startPeak();

// Nanoseconds per opening of `open` over the store, timed across the benchmark's loop.
double nanosPerOpen(benchmark::State& state, LocalStore& store, const ListOpen& open);

// Opens each list on a connection of its own to the file at `path`, as a freshly opened
// business would, and records the resident memory each adds at its peak, the most of
// them, the limit and the most's ratio to it as counters.
void recordMemoryAdded(benchmark::State& state, const std::string& path, const std::map<std::string, ListOpen>& lists,
                       double limitMb);
