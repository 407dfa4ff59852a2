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
// The figures of a whole account come from the kept day totals; a run of lines starts
// after the key of the line before it, so a page costs what it shows, not what precedes it.
class LedgerQuery {
public:
    LedgerQuery(LocalStore& store, std::string accountId, const Date& from, const Date& to,
                std::optional<std::string> contactId = std::nullopt);

    LedgerSummary summary() const;
    // Up to `limit` lines (all when negative) that follow `after` (from the first line
    // when none), in ledger order: entry date, entry creation time, entry, line number,
    // line. The running balance goes on from `after`'s, or from `openingBalance`.
    std::vector<LedgerLine> lines(const LedgerLine* after, int limit, Money openingBalance) const;

private:
    LedgerSummary keptSums() const;
    LedgerSummary lineSums() const;
    bool walksEntries(int limit) const;
    static std::string afterKey(const LedgerLine* after, SqlArgs& args);

    LocalStore& _store;
    std::string _accountId;
    std::string _from;
    std::string _to;
    std::optional<std::string> _contactId;
};
