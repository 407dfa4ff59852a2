#pragma once

#include <optional>
#include <string>

// The outcome of one sync run: what moved each way, what the server refused, and
// the error text for the user when the run did not complete.
struct SyncResult {
    int pushed = 0;
    int pulled = 0;
    int rejected = 0;
    int conflicts = 0;
    std::optional<std::string> error;

    std::string toString() const;
};
