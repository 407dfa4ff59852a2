/*
 * Renders a run's counts and its error as one line of text, writing "null" when there is no error.
 */
#include "core/sync/sync_result.h"

std::string SyncResult::toString() const {
    return "SyncResult(pushed: " + std::to_string(pushed) + ", pulled: " + std::to_string(pulled) +
           ", conflicts: " + std::to_string(conflicts) + ", rejected: " + std::to_string(rejected) +
           ", error: " + error.value_or("null") + ")";
}
