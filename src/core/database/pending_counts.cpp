/*
 * Hands StateCounts the state "pending" and reuses the one resulting declaration for each
 * connection.
 */
#include "core/database/pending_counts.h"

#include "core/database/state_counts.h"

void PendingCounts::ensure(SqliteConnection& connection) {
    static const DerivedTable counts = StateCounts::declare(table, "pending");
    counts.ensure(connection);
}
