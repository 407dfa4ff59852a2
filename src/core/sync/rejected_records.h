#pragma once

#include <cstdint>
#include <string>
#include <vector>

class LocalStore;

// The rows the server refused, named for the user with the reason it gave. They stay
// here, not sent again, until they are saved again.
class RejectedRecords {
public:
    struct Record {
        std::string label;
        std::string reason;
    };

    // Read from the counts the database keeps, not by searching every synced table.
    static std::int64_t count(LocalStore& store);
    static std::vector<Record> of(LocalStore& store);
};
