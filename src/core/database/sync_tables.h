#pragma once

#include <string>
#include <vector>

// The tables replicated with the server, in push order (journal last).
class SyncTables {
public:
    static const std::vector<std::string>& all();
    static bool isSynced(const std::string& table);
};
