#pragma once

#include <string>
#include <string_view>

struct sqlite3;

// Case folding for searches, the same on both sides of a comparison: Unicode's full
// folding (so "ÉCOLE" and "école" meet), offered to SQL as the function fold_case(text).
class CaseFold {
public:
    static constexpr const char* sqlFunction = "fold_case";

    static std::string fold(std::string_view text);
    // Makes fold_case known to the connection's statements.
    static void registerOn(sqlite3* db);
};
