#pragma once

#include <cstdint>

class SqliteConnection;

// The number of rows waiting for the server in each synced table, kept by triggers on
// those tables so that the count costs one small read however large the books are.
class PendingCounts {
public:
    static constexpr const char* table = "pending_counts";

    // Builds the counts from the tables when the file lacks them; see DerivedTable.
    static void ensure(SqliteConnection& connection);
};
