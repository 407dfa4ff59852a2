#pragma once

#include "core/database/local_store.h"
#include "core/services/aging_row.h"
#include "core/utils/dates.h"

#include <map>
#include <vector>

// What each customer or supplier owed on a given date, over open documents and the
// items on their accounts (opening balances, credit notes, money on account). Today's
// paid amounts are rolled back by the payments and credit-note applications made after
// that date, and by those cancelled since, so a past date reads as the books stood then.
class AgingAsAt {
public:
    explicit AgingAsAt(LocalStore& store) : _store(store) {}

    // One row per contact, by name without regard to case.
    std::vector<AgingRow> rows(const Date& asAt, bool receivables);

private:
    // By contact and bucket: "contact_id", "contact_name", "bucket" and "open" (hundredths).
    Rows openSums(const Date& asAt, bool receivables, const std::map<std::string, Money>& rolledBack);
    Rows changedSince(const Date& asAt, bool receivables, const std::map<std::string, Money>& rolledBack);
    // Per document: what to add back to today's open amount to get the amount open on `asAt`.
    std::map<std::string, Money> paidSince(const Date& asAt, bool receivables);

    LocalStore& _store;
};
