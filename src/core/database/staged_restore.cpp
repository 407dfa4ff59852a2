/*
 * Keeps no list of staged restores: the last-write time of each entry's pending file shows both
 * that one waits and since when.
 */
#include "core/database/staged_restore.h"

#include "core/database/db_location.h"
#include "core/database/registry_state.h"
#include "core/platform/app_files.h"

#include <chrono>
#include <filesystem>
#include <system_error>

std::vector<StagedRestore> StagedRestore::of(const RegistryState& registry) {
    std::vector<StagedRestore> waiting;
    for (const BusinessEntry& entry : registry.entries()) {
        if (auto staged = of(registry, entry))
            waiting.push_back(std::move(*staged));
    }
    return waiting;
}

std::optional<StagedRestore> StagedRestore::of(const RegistryState& registry, const BusinessEntry& entry) {
    std::error_code missing;
    const auto written =
        std::filesystem::last_write_time(DbLocation::pendingRestoreFile(registry.directory(), entry.file()), missing);
    // Any failure to read the time, not just an absent file, counts as nothing staged; the
    // error_code overload reports it without throwing.
    if (missing)
        return std::nullopt;
    // The file clock may count from another epoch, so the time moves to the system clock before
    // being cut to whole microseconds: 1.2345678 s becomes 1.234567 s.
    return StagedRestore{entry, std::chrono::time_point_cast<std::chrono::microseconds>(
                                    std::chrono::file_clock::to_sys(written))};
}

void StagedRestore::withdraw(const RegistryState& registry, const BusinessEntry& entry) {
    AppFiles::remove(DbLocation::pendingRestoreFile(registry.directory(), entry.file()));
}
