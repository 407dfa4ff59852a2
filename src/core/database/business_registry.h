#pragma once

#include "core/database/registry_state.h"

#include <string>

// Reads and writes "businesses.json" in one data folder.
class BusinessRegistry {
public:
    explicit BusinessRegistry(std::string directory) : _directory(std::move(directory)) {}

    std::string path() const;

    // A missing or empty file or an empty list of businesses gives the default registry,
    // written at once. Content that could not be read as a registry (text that is not
    // UTF-8 among it) is first kept aside as "businesses.json.corrupt-<UTC time>", and
    // the businesses whose books are in the folder are listed again in its place (the
    // default registry when there are none). Fails only when the file cannot be read or
    // the new one cannot be written.
    RegistryState load() const;
    // Writes the entries, active id and device id; the state's folder is not used.
    void save(const RegistryState& state) const;

private:
    RegistryState saveDefault() const;
    RegistryState saveFound() const;
    void keepAside() const;

    std::string _directory;
};
