#pragma once

#include "core/database/local_store.h"
#include "core/services/ledger_report.h"
#include "core/utils/dates.h"

#include <optional>
#include <string>
#include <vector>

// A ledger's figures without its lines: what a table shows around the lines it has read.
struct LedgerSummary {
    Money openingBalance;
    Money totalDebit;
    Money totalCredit;

    Money closing() const { return openingBalance + totalDebit - totalCredit; }
};

// One account's ledger over a period (only one contact's lines when given), read in
// parts so that a long ledger is never held whole: its figures, and a run of its lines.
class LedgerQuery {
public:
    LedgerQuery(LocalStore& store, std::string accountId, const Date& from, const Date& to,
                std::optional<std::string> contactId = std::nullopt);

    Money openingBalance() const;
    LedgerSummary summary() const;
    // Up to `limit` lines (all when negative) after the first `skip`, in date order, the
    // running balance going on from `before` (the balance after the line that precedes them).
    std::vector<LedgerLine> lines(int skip, int limit, Money before) const;

private:
    std::string contactFilter() const;
    SqlArgs args(SqlArgs first) const;

    LocalStore& _store;
    std::string _accountId;
    std::string _from;
    std::string _to;
    std::optional<std::string> _contactId;
};
