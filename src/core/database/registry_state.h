#pragma once

#include "core/database/business_entry.h"

#include <optional>
#include <string>
#include <vector>

// Fields of the registry that may change; a field left empty keeps its old value.
struct RegistryStateChanges {
    std::optional<std::vector<BusinessEntry>> entries;
    std::optional<std::string> activeId;
    std::optional<std::string> deviceId;
};

// The registry of businesses as a value: the entries in order (never empty), the open
// business, the data folder (empty for a registry kept only in memory) and the
// installation's device id.
class RegistryState {
public:
    RegistryState(std::vector<BusinessEntry> entries, std::string activeId, std::string directory,
                  std::optional<std::string> deviceId = std::nullopt);

    // The default entry alone, kept in memory only.
    static RegistryState memory();

    const std::vector<BusinessEntry>& entries() const { return _entries; }
    const std::string& activeId() const { return _activeId; }
    const std::string& directory() const { return _directory; }
    const std::optional<std::string>& deviceId() const { return _deviceId; }

    // The data folder always stays.
    RegistryState copyWith(RegistryStateChanges changes) const;

    // The entry named by the active id, else the first entry.
    const BusinessEntry& active() const;
    bool persistent() const { return !_directory.empty(); }
    std::optional<BusinessEntry> byId(const std::string& id) const;
    std::optional<BusinessEntry> byServerId(const std::string& serverId) const;
    std::string pathOf(const BusinessEntry& entry) const;

    bool operator==(const RegistryState&) const = default;

private:
    std::vector<BusinessEntry> _entries;
    std::string _activeId;
    std::string _directory;
    std::optional<std::string> _deviceId;
};
