#pragma once

#include "core/accounting/account_service.h"
#include "core/accounting/journal_service.h"
#include "core/database/local_store.h"
#include "core/services/report_service.h"
#include "core/utils/clock.h"

#include <optional>
#include <string>

// Closes a fiscal year: moves its income and expenses into retained earnings, locks the
// year against postings and opens the year after it.
class YearEndService {
public:
    YearEndService(LocalStore& store, AccountService& accounts, JournalService& journal,
                   ReportService& reports, const Clock& clock, std::optional<std::string> userId)
        : _store(store), _accounts(accounts), _journal(journal), _reports(reports), _clock(clock),
          _userId(std::move(userId)) {}

    // Returns the stored, now closed, fiscal year.
    Row close(const std::string& fiscalYearId);

private:
    // The id of the posted closing entry, or none when nothing needed closing.
    std::optional<std::string> postClosingEntry(const Row& year, const Date& start, const Date& end);
    void openYearAfter(const Date& end);

    LocalStore& _store;
    AccountService& _accounts;
    JournalService& _journal;
    ReportService& _reports;
    const Clock& _clock;
    std::optional<std::string> _userId;
};
