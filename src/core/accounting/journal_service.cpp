/*
 * Writes checked entries to the ledger and undoes them by posting mirrors. The post method
 * validates a draft, refuses a date in a closed fiscal year, then stores the entry row and its
 * lines together. The reverse method rebuilds a stored entry as a draft, mirrors it and sends it
 * back through post, so a reversal meets the same checks as a new entry. One closed-year lookup
 * serves both the public query and the assertion that post makes.
 */
#include "core/accounting/journal_service.h"

#include "core/utils/json_fields.h"

#include "core/accounting/unbalanced_entry_exception.h"
#include "core/utils/app_exception.h"

#include <openssl/rand.h>

#include <cstdio>
#include <stdexcept>

namespace {

// Uniform in [0, 0xFFFFFF), drawn from the secure random source by rejection.
std::uint32_t randomEntrySuffix() {
    constexpr std::uint32_t bound = 0xFFFFFF;
    for (;;) {
        unsigned char bytes[3];
        if (RAND_bytes(bytes, sizeof bytes) != 1)
            throw std::runtime_error("The secure random source failed.");
        const std::uint32_t value =
            (std::uint32_t{bytes[0]} << 16) | (std::uint32_t{bytes[1]} << 8) | bytes[2];
        // Three bytes span 0 to 0xFFFFFF, so the loop draws again for just the one top value.
        // Bytes 01 02 03 give 0x010203, or 66051.
        if (value < bound)
            return value;
    }
}

} // namespace

Row JournalService::post(const JournalEntryDraft& draft) {
    // This check and the period check run before the transaction opens, so a refused draft writes
    // nothing. Both throw the same exception type, so a caller can handle them alike.
    if (auto messages = draft.validate(); !messages.empty())
        throw UnbalancedEntryException(std::move(messages));
    assertPeriodOpen(draft.date);

    return _store.db().transaction([&] {
        // The entry row goes first because its lines need the id of the stored row.
        const Row entry = _store.save(
            "journal_entries",
            makeRow("entry_number", newEntryNumber(draft.date), "entry_date", dateOnly(draft.date),
                    "source_type", draft.sourceType, "source_id", JsonFields::orNull(draft.sourceId), "memo",
                    JsonFields::orNull(draft.memo), "status", "posted", "reverses_id",
                    JsonFields::orNull(draft.reversesId), "total_amount",
                    draft.totalDebit().toDecimalString(), "created_by", JsonFields::orNull(_createdBy)),
            {.userId = _createdBy});
        Rows lines;
        lines.reserve(draft.lines.size());
        // Line numbers start at 1 and follow the draft's order, which reverse restores by reading
        // the lines back by line_no.
        for (std::size_t i = 0; i < draft.lines.size(); ++i) {
            const auto& line = draft.lines[i];
            lines.push_back(makeRow("entry_id", entry["id"], "line_no", static_cast<std::int64_t>(i + 1),
                                    "account_id", line.accountId, "contact_id",
                                    JsonFields::orNull(line.contactId), "debit", line.debit.toDecimalString(),
                                    "credit", line.credit.toDecimalString(), "memo",
                                    JsonFields::orNull(line.memo)));
        }
        _store.insertNew("journal_lines", std::move(lines));
        return entry;
    });
}

Row JournalService::reverse(const std::string& entryId, const std::string& reason,
                            std::vector<JournalLineDraft> added) {
    const auto entry = _store.find("journal_entries", entryId);
    if (!entry)
        throw StateError("Journal entry not found.");
    if ((*entry)["status"] == "reversed")
        throw StateError("This entry has already been reversed.");

    // The rebuilt draft takes today's date and leaves the memos of the entry and its lines behind;
    // the reason becomes the mirror's memo.
    JournalEntryDraft original{dates::today(),
                               {},
                               std::nullopt,
                               JsonFields::text(*entry, "source_type").value_or("manual"),
                               JsonFields::text(*entry, "source_id"),
                               std::nullopt};
    for (const auto& line :
         _store.list("journal_lines", {.where = "entry_id = ?", .args = {entryId}, .orderBy = "line_no"}))
        original.lines.push_back({line["account_id"].get<std::string>(), Money::parse(line["debit"]),
                                  Money::parse(line["credit"]), std::nullopt,
                                  JsonFields::text(line, "contact_id")});
    // The mirror is dated today, so an entry from a closed year can still be reversed as long as
    // the year that holds today is open.
    JournalEntryDraft mirror = original.reversed(dates::today(), reason, entryId);
    mirror.lines.insert(mirror.lines.end(), added.begin(), added.end());

    // Here post runs its own transaction inside this one. If it throws, the status change and the
    // audit record are not reached, and the original keeps its status.
    return _store.db().transaction([&] {
        const Row reversal = post(mirror);
        _store.save("journal_entries", {{"id", entryId}, {"status", "reversed"}}, {.userId = _createdBy});
        _store.logAudit("void", "journal_entries", entryId, Row{{"reason", reason}}, _createdBy);
        return reversal;
    });
}

void JournalService::ensurePeriodOpen(const Date& date) {
    assertPeriodOpen(date);
}

void JournalService::assertPeriodOpen(const Date& date) {
    if (const auto year = closedYearOn(date))
        throw UnbalancedEntryException({"The fiscal year \"" + *year + "\" is closed. Choose a later date."});
}

std::optional<std::string> JournalService::closedYearOn(const Date& date) {
    // ISO dates sort as text in date order, and both ends of the year count: 2025-12-31 lies
    // inside a year that ends on 2025-12-31.
    const std::string day = dateOnly(date);
    const Rows closed =
        _store.query("SELECT name FROM fiscal_years WHERE deleted_at IS NULL AND status = 'closed' "
                     "AND start_date <= ? AND end_date >= ? LIMIT 1",
                     {day, day});
    if (closed.empty())
        return std::nullopt;
    return closed.front()["name"].get<std::string>();
}

std::string JournalService::dateOnly(const Date& date) {
    return dates::iso(date);
}

std::string JournalService::newEntryNumber(const Date& date) {
    char text[32];
    // The date is the entry's own, not the day of posting: 5 March 2025 with suffix 0xA1F3 gives
    // "JE-20250305-00A1F3".
    std::snprintf(text, sizeof text, "JE-%d%02u%02u-%06X", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  randomEntrySuffix());
    return text;
}
