/*
 * Keeps the list of businesses as a value that is replaced rather than edited. copyWith goes
 * through the constructor, so the check there covers the copies too. Lookups walk the entries in
 * order and take the first match; byId and byServerId return a copy, while active returns a
 * reference that lasts only as long as this state.
 */
#include "core/database/registry_state.h"

#include "core/platform/app_files.h"

#include <algorithm>
#include <stdexcept>

RegistryState::RegistryState(std::vector<BusinessEntry> entries, std::string activeId, std::string directory,
                             std::optional<std::string> deviceId)
    : _entries(std::move(entries)), _activeId(std::move(activeId)), _directory(std::move(directory)),
      _deviceId(std::move(deviceId)) {
    // Tests the member, as the parameter has been moved from. active() relies on this rule when it
    // falls back to front().
    if (_entries.empty())
        throw std::invalid_argument("A registry lists at least one business.");
}

RegistryState RegistryState::memory() {
    // The empty directory is what makes persistent() false.
    return RegistryState({BusinessEntry::defaultEntry()}, "main", "");
}

RegistryState RegistryState::copyWith(RegistryStateChanges changes) const {
    // An empty field means the old value, so a device id can be replaced this way but not cleared.
    return RegistryState(changes.entries ? std::move(*changes.entries) : _entries,
                         changes.activeId ? std::move(*changes.activeId) : _activeId, _directory,
                         changes.deviceId ? std::move(changes.deviceId) : _deviceId);
}

const BusinessEntry& RegistryState::active() const {
    const auto it = std::find_if(_entries.begin(), _entries.end(),
                                 [&](const BusinessEntry& entry) { return entry.id() == _activeId; });
    return it != _entries.end() ? *it : _entries.front();
}

std::optional<BusinessEntry> RegistryState::byId(const std::string& id) const {
    for (const auto& entry : _entries) {
        if (entry.id() == id)
            return entry;
    }
    return std::nullopt;
}

std::optional<BusinessEntry> RegistryState::byServerId(const std::string& serverId) const {
    for (const auto& entry : _entries) {
        if (entry.serverBusinessId() == serverId)
            return entry;
    }
    return std::nullopt;
}

std::string RegistryState::pathOf(const BusinessEntry& entry) const {
    return AppFiles::join(_directory, entry.file());
}
