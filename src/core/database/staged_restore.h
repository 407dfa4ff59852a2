#pragma once

#include "core/database/business_entry.h"
#include "core/utils/iso_time.h"

#include <optional>
#include <vector>

class RegistryState;

// A backup's database staged beside a business's books, waiting to replace them at
// the next start.
struct StagedRestore {
    BusinessEntry entry; // whose books it replaces
    UtcDateTime stagedAt; // when the staged file was last written

    // Those waiting for the businesses of the registry, in registry order.
    static std::vector<StagedRestore> of(const RegistryState& registry);
    // The one waiting for the entry's books, if any.
    static std::optional<StagedRestore> of(const RegistryState& registry, const BusinessEntry& entry);
    // Deletes the staged file: the books stay as they are.
    static void withdraw(const RegistryState& registry, const BusinessEntry& entry);
};
