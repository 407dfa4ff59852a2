#pragma once

class SqliteConnection;

// The number of rows the server refused in each synced table, kept by triggers like
// the pending counts, so the sync status can show them after every write.
class RejectedCounts {
public:
    static constexpr const char* table = "rejected_counts";

    // Builds the counts from the tables when the file lacks them; see DerivedTable.
    static void ensure(SqliteConnection& connection);
};
