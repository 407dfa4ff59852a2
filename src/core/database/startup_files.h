#pragma once

#include "core/database/registry_state.h"

#include <optional>
#include <string>

// The start-up steps on the data folder, run before any business database is opened.
class StartupFiles {
public:
    // Loads the registry, applies staged restores and settles the device id.
    static RegistryState prepare(const std::string& directory);

    // Keeps the registry's device id; without one takes the meta "device_id" of
    // "fernhollow.sqlite" or makes a new one, and writes the registry with it.
    static RegistryState settleDeviceId(const RegistryState& registry);

private:
    static std::optional<std::string> storedDeviceId(const std::string& directory);
};
