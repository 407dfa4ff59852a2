/*
 * Follows the same path as PendingCounts, for the state "rejected" and its own table.
 */
#include "core/database/rejected_counts.h"

#include "core/database/state_counts.h"

void RejectedCounts::ensure(SqliteConnection& connection) {
    static const DerivedTable counts = StateCounts::declare(table, "rejected");
    counts.ensure(connection);
}
