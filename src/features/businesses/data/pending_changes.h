#pragma once

#include <cstdint>
#include <string>

// Rows of a business database, open or not, still waiting for the server.
class PendingChanges {
public:
    PendingChanges() = delete;

    // Zero for a missing file; the file is opened only for the count and closed again.
    static std::int64_t in(const std::string& databasePath);
};
