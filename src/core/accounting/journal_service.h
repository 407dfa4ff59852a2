#pragma once

#include "core/accounting/journal_entry_draft.h"
#include "core/database/local_store.h"

#include <optional>
#include <string>
#include <vector>

// The only way into the general ledger: checks, numbers and writes entries, refuses
// dates inside a closed fiscal year, and corrects entries by reversal.
class JournalService {
public:
    JournalService(LocalStore& store, std::optional<std::string> createdBy)
        : _store(store), _createdBy(std::move(createdBy)) {}

    // Writes the entry and its lines in one transaction; returns the stored entry row.
    Row post(const JournalEntryDraft& draft);
    // Posts the mirror entry dated today and marks the original "reversed". `added` lines
    // follow the mirror's in the same entry (a void's correction of what the mirror undoes).
    Row reverse(const std::string& entryId, const std::string& reason, std::vector<JournalLineDraft> added = {});
    void ensurePeriodOpen(const Date& date);
    // The name of the closed fiscal year that holds the date, if any.
    std::optional<std::string> closedYearOn(const Date& date);

    static std::string dateOnly(const Date& date);
    static std::string newEntryNumber(const Date& date);

private:
    void assertPeriodOpen(const Date& date);

    LocalStore& _store;
    std::optional<std::string> _createdBy;
};
