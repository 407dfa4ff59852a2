#pragma once

#include "core/accounting/ledger_repository.h"

#include <string>

// The kept totals that make up a period of the ledger, as rows (account_id, debit,
// credit) to be summed per account: its whole calendar months from the month totals,
// and the days of the months it starts and ends in from the day totals, read account
// by account along their key (the CROSS JOIN keeps the chart as the outer loop). So a
// statement over years reads about one row per account and month, not one per day.
//
// Every day total falls in exactly one part: the first seven characters of a date are
// its month, and a day total's date is in the period exactly when its month lies
// strictly between the period's first and last months, or it is one of the days of
// those two months within the period.
class PeriodTotals {
public:
    PeriodTotals(const Date& asAt, const SumsOptions& options);

    const std::string& sql() const { return _sql; }
    const SqlArgs& args() const { return _args; }

private:
    void addMonthsBefore(const std::string& lastMonth, const std::string* afterMonth);
    void addDays(const std::string& first, const std::string& last, bool lastIncluded);
    void addPart(const std::string& part);

    bool _includeClosing;
    std::string _sql;
    SqlArgs _args;
};
