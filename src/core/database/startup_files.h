#pragma once

#include "core/database/registry_state.h"

#include <optional>
#include <string>
#include <vector>

// The start-up steps on the data folder, run before any business database is opened.
class StartupFiles {
public:
    struct Prepared {
        RegistryState registry;
        // What the user is to be told once, at this start: restores that could not be applied.
        std::vector<std::string> notices;
    };

    // Loads the registry, removes what a stopped backup, restore or creation of a test
    // company left behind, applies staged restores and settles the device id.
    static Prepared prepare(const std::string& directory);

    // Keeps the registry's device id; without one takes the meta "device_id" of
    // "fernhollow.sqlite" when it can be read there, else makes a new one, and writes the
    // registry with it.
    static RegistryState settleDeviceId(const RegistryState& registry);

private:
    static void removeLeftoverCopies(const std::string& directory);
    static std::optional<std::string> storedDeviceId(const std::string& directory);
};
