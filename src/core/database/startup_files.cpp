#include "core/database/startup_files.h"

#include "core/database/business_registry.h"
#include "core/database/db_location.h"
#include "core/database/local_store.h"
#include "core/database/safety_copy.h"
#include "core/database/sqlite_connection.h"
#include "core/database/stored_meta.h"
#include "core/platform/app_files.h"
#include "core/platform/unfinished_files.h"
#include "core/utils/app_exception.h"

#include <algorithm>
#include <filesystem>

namespace {

// A backup that was stopped part-way leaves its snapshot (the whole database in the
// clear) under "snapshot_<time>.tmp", with the journal SQLite was writing it with, or
// an empty working file under "scratch_..."; a restore stopped while it kept the
// safety copy leaves part of that copy under its temporary name.
bool isLeftoverCopy(const std::string& name) {
    if (name.starts_with("scratch_"))
        return true;
    if (name.starts_with("snapshot_")) {
        const std::vector<std::string> snapshotFiles = DbLocation::withSideFiles(".tmp");
        return std::any_of(snapshotFiles.begin(), snapshotFiles.end(),
                           [&](const std::string& end) { return name.ends_with(end); });
    }
    return name.find(SafetyCopy::marker) != std::string::npos && name.ends_with(".tmp");
}

} // namespace

StartupFiles::Prepared StartupFiles::prepare(const std::string& directory) {
    const RegistryState registry = BusinessRegistry(directory).load();
    std::vector<std::string> files, paths;
    for (const auto& entry : registry.entries()) {
        files.push_back(entry.file());
        paths.push_back(registry.pathOf(entry));
    }
    UnfinishedFiles::removeLeftovers(directory, paths);
    removeLeftoverCopies(directory);
    AppliedRestores restores = DbLocation::applyPendingRestores(directory, files);
    return {settleDeviceId(registry), std::move(restores.failures)};
}

void StartupFiles::removeLeftoverCopies(const std::string& directory) {
    for (const auto& path : AppFiles::list(directory)) {
        if (isLeftoverCopy(std::filesystem::path(path).filename().string()))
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

// Only a start after an earlier version finds the id there. The id never needs the
// books: books that are empty, damaged or held elsewhere give none, and their own page
// tells what is wrong with them.
std::optional<std::string> StartupFiles::storedDeviceId(const std::string& directory) {
    const std::string path = AppFiles::join(directory, "fernhollow.sqlite");
    // Opening an empty file would make new books in it.
    if (!AppFiles::exists(path) || AppFiles::sizeOf(path) == 0)
        return std::nullopt;
    // Never waits, and never prepares the file: that is the books' own page's work.
    try {
        SqliteConnection db(path, std::chrono::milliseconds(0));
        return storedMeta(db, "device_id");
    } catch (const AppException&) {
        return std::nullopt;
    }
}
