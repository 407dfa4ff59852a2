#include "core/database/startup_files.h"

#include "core/database/app_database.h"
#include "core/database/business_registry.h"
#include "core/database/db_location.h"
#include "core/database/local_store.h"
#include "core/platform/app_files.h"

#include <filesystem>

StartupFiles::Prepared StartupFiles::prepare(const std::string& directory) {
    const RegistryState registry = BusinessRegistry(directory).load();
    std::vector<std::string> files;
    for (const auto& entry : registry.entries())
        files.push_back(entry.file());
    removeLeftoverSnapshots(directory);
    AppliedRestores restores = DbLocation::applyPendingRestores(directory, files);
    return {settleDeviceId(registry), std::move(restores.failures)};
}

// A backup that was stopped part-way leaves its snapshot (the whole database in the
// clear) under "snapshot_<time>.tmp", or an empty working file under "scratch_...".
void StartupFiles::removeLeftoverSnapshots(const std::string& directory) {
    for (const auto& path : AppFiles::list(directory)) {
        const std::string name = std::filesystem::path(path).filename().string();
        const bool snapshot = name.starts_with("snapshot_") && name.ends_with(".tmp");
        if (snapshot || name.starts_with("scratch_"))
            AppFiles::remove(path);
    }
}

RegistryState StartupFiles::settleDeviceId(const RegistryState& registry) {
    if (registry.deviceId())
        return registry;
    auto deviceId = storedDeviceId(registry.directory());
    if (!deviceId)
        deviceId = LocalStore::newId();
    const RegistryState settled = registry.copyWith({.deviceId = deviceId});
    BusinessRegistry(registry.directory()).save(settled);
    return settled;
}

std::optional<std::string> StartupFiles::storedDeviceId(const std::string& directory) {
    const std::string path = AppFiles::join(directory, "fernhollow.sqlite");
    if (!AppFiles::exists(path))
        return std::nullopt;
    const auto db = AppDatabase::file(path);
    try {
        auto deviceId = LocalStore(*db).getMeta("device_id");
        db->close();
        return deviceId;
    } catch (...) {
        db->close();
        throw;
    }
}
