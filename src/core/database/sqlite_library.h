#pragma once

// SQLite's process-wide settings, made once before the library is first used.
namespace SqliteLibrary {

// Call before anything else of SQLite's; the settings are made on the first call.
void prepare();

// Whether SQLite works in SqliteMemory's blocks: everywhere but under the address
// sanitizer, where they go to the C library as they come, so that one used after it
// is freed is caught there.
constexpr bool usesOwnMemory() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}

} // namespace SqliteLibrary
