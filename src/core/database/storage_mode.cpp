/*
 * Turns a storage mode into its stored name and back; parse compares against name(), so both
 * directions agree.
 */
#include "core/database/storage_mode.h"

std::optional<StorageMode> StorageMode::parse(const std::optional<std::string>& name) {
    for (const StorageMode mode : {StorageMode(offline), StorageMode(online)}) {
        if (name == mode.name())
            return mode;
    }
    return std::nullopt;
}

std::string StorageMode::name() const {
    return _value == online ? "online" : "offline";
}
