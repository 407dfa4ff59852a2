#pragma once

#include <optional>
#include <string>

// The outcome of one sync run: what moved each way, what the server refused, and
// the error text for the user when the run did not complete.
struct SyncResult {
    // The error of a run whose push went through and whose pull stopped before the end.
    static constexpr const char* pullStopped =
        "The server has more changes than one sync takes; the next sync brings the rest.";

    int pushed = 0;
    int pulled = 0;
    int rejected = 0;
    int conflicts = 0;
    std::optional<std::string> error;

    std::string toString() const;
};
