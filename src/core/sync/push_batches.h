#pragma once

#include "core/database/local_store.h"

#include <cstddef>
#include <string>
#include <vector>

// Every pending row of the synced tables, cut into push requests of at most 400
// changes. A journal entry travels with its pending lines, and lines changed under
// an entry already on the server travel together, even when that makes one
// request larger.
class PushBatches {
public:
    struct Change {
        std::string table;
        Row row;
    };
    using Batch = std::vector<Change>;

    static constexpr std::size_t maxChanges = 400;

    static std::vector<Batch> of(LocalStore& store);

private:
    PushBatches() = default;
    // Adds changes that must share one request; a request they would overfill is closed first.
    void add(Batch together);
    void close();
    std::vector<Batch> finish();

    std::vector<Batch> _batches;
    Batch _current;
};
