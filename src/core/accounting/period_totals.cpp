/*
 * Builds one SQL query, with its arguments, that covers a period by joining month totals for the
 * whole months with day totals for the months at its edges. The constructor picks the parts, and
 * the helpers append SQL and arguments in the same order, which the positional placeholders depend
 * on.
 */
#include "core/accounting/period_totals.h"

#include "core/accounting/journal_service.h"

namespace {

std::string monthOf(const std::string& day) {
    return day.substr(0, 7);
}

// The first text past every text that starts with `month` ("2025-09" gives "2025-0:").
std::string pastMonth(std::string month) {
    ++month.back();
    return month;
}

} // namespace

PeriodTotals::PeriodTotals(const Date& asAt, const SumsOptions& options)
    : _includeClosing(options.includeClosing) {
    const std::string last = JournalService::dateOnly(asAt);
    const std::string lastMonth = monthOf(last);
    if (!options.from) {
        addMonthsBefore(lastMonth, nullptr);
        addDays(lastMonth, last, true);
        return;
    }
    const std::string first = JournalService::dateOnly(*options.from);
    const std::string firstMonth = monthOf(first);
    // Within one month a single range of days is enough; a start after the end also comes here and
    // matches no rows.
    if (firstMonth >= lastMonth) {
        addDays(first, last, true);
        return;
    }
    // From 2025-03-15 to 2025-06-10 this takes the days from 15 March up to "2025-04", then the
    // months April and May, then the days of June up to the 10th.
    addDays(first, pastMonth(firstMonth), false);
    addMonthsBefore(lastMonth, &firstMonth);
    // The bare month "2025-06" sorts before "2025-06-01", so it serves as the lower bound.
    addDays(lastMonth, last, true);
}

void PeriodTotals::addMonthsBefore(const std::string& lastMonth, const std::string* afterMonth) {
    std::string part = "SELECT account_id, debit, credit FROM ledger_month_totals WHERE month < ?";
    _args.push_back(lastMonth);
    if (afterMonth) {
        part += " AND month > ?";
        _args.push_back(*afterMonth);
    }
    addPart(part + (_includeClosing ? "" : " AND closing = 0"));
}

void PeriodTotals::addDays(const std::string& first, const std::string& last, bool lastIncluded) {
    addPart(std::string("SELECT t.account_id, t.debit, t.credit FROM accounts ca CROSS JOIN ledger_totals t "
                        "ON t.account_id = ca.id WHERE t.entry_date >= ? AND t.entry_date ") +
            (lastIncluded ? "<=" : "<") + " ?" + (_includeClosing ? "" : " AND t.closing = 0"));
    _args.push_back(first);
    _args.push_back(last);
}

void PeriodTotals::addPart(const std::string& part) {
    // UNION ALL keeps equal rows; a plain UNION would drop one of two days with the same amounts.
    _sql += (_sql.empty() ? "" : " UNION ALL ") + part;
}
