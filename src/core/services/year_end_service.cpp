/*
 * Closes a fiscal year in one transaction: the closing entry, the closed status, the audit line
 * and the following year are stored together or not at all. close checks the year,
 * postClosingEntry brings each income and expense account to zero against retained earnings, and
 * openYearAfter adds the next year unless one already starts on that day.
 */
#include "core/services/year_end_service.h"

#include "core/utils/fernhollow_exception.h"

Row YearEndService::close(const std::string& fiscalYearId) {
    return _store.db().transaction([&] {
        const auto year = _store.find("fiscal_years", fiscalYearId);
        if (!year)
            throw FernhollowException("Fiscal year not found.");
        if ((*year)["status"] == "closed")
            throw FernhollowException("This year is already closed.");
        const std::string endText = (*year)["end_date"].get<std::string>();
        const Date start = dates::parseStored((*year)["start_date"].get<std::string>());
        const Date end = dates::parseStored(endText);
        // A year may be closed from the first moment of its last day.
        if (_clock.today() < end)
            throw FernhollowException("You can only close a year after it has ended (" + endText + ").");

        // Posted before the status changes, because a closed year is locked against postings.
        const auto closingEntryId = postClosingEntry(*year, start, end);
        const Row closed =
            _store.save("fiscal_years",
                        {{"id", fiscalYearId},
                         {"status", "closed"},
                         {"closing_entry_id", closingEntryId ? SqlValue(*closingEntryId) : SqlValue()},
                         {"closed_at", LocalStore::nowIso()}},
                        {.userId = _userId});
        _store.logAudit("close", "fiscal_years", fiscalYearId, std::nullopt, _userId);
        openYearAfter(end);
        return closed;
    });
}

std::optional<std::string> YearEndService::postClosingEntry(const Row& year, const Date& start,
                                                            const Date& end) {
    const std::string retainedEarnings = _accounts.idByCode("3900");
    JournalEntryDraft draft{end,
                            {},
                            "Year-end closing - " + year["name"].get<std::string>(),
                            "closing",
                            year["id"].get<std::string>()};
    Money profit;
    // Each line mirrors the account's balance. Income with 1000 in credit has a net of -1000 and
    // is debited 1000; an expense with 600 in debit is credited 600. Profit then stands at 1000 -
    // 600 = 400.
    for (const auto& row : _reports.totals(end, {.from = start})) {
        if (!row.isIncomeOrExpense() || row.debit == row.credit)
            continue;
        const Money net = row.debit - row.credit;
        draft.lines.push_back({row.id, net.isNegative() ? -net : Money(), net.isNegative() ? Money() : net});
        profit -= net;
    }
    if (draft.lines.empty())
        return std::nullopt;
    // The balancing line: a profit of 400 is credited to retained earnings, a loss is debited. At
    // exactly zero the other lines already balance, so none is added.
    if (!profit.isZero())
        draft.lines.push_back({retainedEarnings, profit.isNegative() ? -profit : Money(),
                               profit.isNegative() ? Money() : profit});
    return _journal.post(draft)["id"].get<std::string>();
}

void YearEndService::openYearAfter(const Date& end) {
    const Date nextStart = dates::addDays(end, 1);
    const std::string startText = dates::iso(nextStart);
    if (!_store.list("fiscal_years", {.where = "start_date = ?", .args = {startText}, .limit = 1}).empty())
        return;
    const int year = static_cast<int>(nextStart.year());
    // The first day of the same month one year on, less a day. After an end of 2025-03-31 the new
    // year starts on 2025-04-01, ends on 2026-03-31 and is named "FY 2025/2026".
    const Date nextEnd =
        dates::addDays(dates::fromYmd(year + 1, static_cast<unsigned>(nextStart.month()), 1), -1);
    _store.save("fiscal_years",
                {{"name", "FY " + std::to_string(year) + "/" + std::to_string(year + 1)},
                 {"start_date", startText},
                 {"end_date", dates::iso(nextEnd)},
                 {"status", "open"}},
                {.audit = false});
}
