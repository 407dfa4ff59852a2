#pragma once

#include "core/utils/dates.h"

#include <cstdint>

class LedgerRepository;
class LocalStore;

// The dashboard's figures of the open business.
struct DashboardStats {
    std::int64_t accounts = 0;
    std::int64_t contacts = 0;
    std::int64_t employees = 0;
    bool balanced = true;
    // Rows waiting for the server; only counted for an online business, which is the
    // only kind that shows it.
    std::int64_t pending = 0;

    static DashboardStats read(LocalStore& store, LedgerRepository& ledger, const Date& today, bool online);
};
