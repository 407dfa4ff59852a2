#include "core/services/aging_as_at.h"

#include "core/utils/iso_time.h"
#include "core/utils/json_fields.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

namespace {

std::size_t agingBucket(std::int64_t daysOverdue) {
    if (daysOverdue <= 0)
        return 0;
    if (daysOverdue <= 30)
        return 1;
    if (daysOverdue <= 60)
        return 2;
    return daysOverdue <= 90 ? 3 : 4;
}

std::string lowered(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

const char* typesOf(bool receivables) {
    return receivables ? "('invoice','debit_note')" : "('bill')";
}

// The local calendar date of a stored time stamp; none when it is empty or unreadable.
std::optional<Date> localDateOf(const Row& row, const char* key) {
    const auto text = JsonFields::text(row, key);
    if (!text)
        return std::nullopt;
    const auto local = IsoTime::parseLocal(*text);
    if (!local)
        return std::nullopt;
    return Date{std::chrono::floor<std::chrono::days>(*local)};
}

bool after(const std::optional<Date>& moment, const Date& asAt) {
    return moment && *moment > asAt;
}

} // namespace

std::vector<AgingRow> AgingAsAt::rows(const Date& asAt, bool receivables) {
    const auto rolledBack = paidSince(asAt, receivables);
    std::vector<AgingRow> rows;
    std::map<std::optional<std::string>, std::size_t> rowOfContact;
    for (const auto& document : openCandidates(asAt, receivables, rolledBack)) {
        // A posted document voided later still stood open on the date.
        if (document["status"] == "void" && !after(localDateOf(document, "voided_at"), asAt))
            continue;
        const auto id = document["id"].get<std::string>();
        const auto back = rolledBack.find(id);
        const Money open = Money::parse(document["total"]) - Money::parse(document["amount_paid"]) +
                           (back == rolledBack.end() ? Money() : back->second);
        if (open <= Money())
            continue;
        const auto due =
            JsonFields::text(document, "due_date").value_or(document["issue_date"].get<std::string>());
        const auto daysOverdue =
            (std::chrono::sys_days{asAt} - std::chrono::sys_days{dates::parseStored(due)}).count();

        const auto contactId = JsonFields::text(document, "contact_id");
        const auto [found, isNew] = rowOfContact.try_emplace(contactId, rows.size());
        if (isNew)
            rows.push_back({contactId, JsonFields::text(document, "contact_name").value_or("No contact")});
        rows[found->second].buckets[agingBucket(daysOverdue)] += open;
    }
    std::stable_sort(rows.begin(), rows.end(), [](const AgingRow& a, const AgingRow& b) {
        return lowered(a.contactName) < lowered(b.contactName);
    });
    return rows;
}

// Only documents that may have stood open on the date: those open now, those voided
// since, and those paid since (which `paidSince` names); the rest were settled by then.
Rows AgingAsAt::openCandidates(const Date& asAt, bool receivables, const std::map<std::string, Money>& rolledBack) {
    const std::string select = "SELECT d.id, d.status, d.total, d.amount_paid, d.issue_date, d.due_date, d.voided_at, "
                               "d.contact_id, c.name AS contact_name FROM documents d "
                               "LEFT JOIN contacts c ON c.id = d.contact_id WHERE d.deleted_at IS NULL ";
    const std::string types = typesOf(receivables);
    const std::string day = dates::iso(asAt);
    // A "+" keeps a column's index out of the plan, so each read goes by the index that
    // narrows it most: the status for the open ones, the void date for those voided since
    // (a book's voids pile up), the id below. A stamp's local date after the day is never
    // earlier than the day in UTC.
    Rows rows = _store.query(select + "AND d.doc_type IN " + types +
                                 " AND d.status IN ('sent','partial') AND +d.issue_date <= ?",
                             {day});
    const Rows voided = _store.query(select + "AND d.doc_type IN " + types +
                                         " AND d.status = 'void' AND d.voided_at >= ? "
                                         "AND d.journal_entry_id IS NOT NULL AND +d.issue_date <= ?",
                                     {day, day});
    rows.insert(rows.end(), voided.begin(), voided.end());
    if (rolledBack.empty())
        return rows;
    SqlValue paidSince = SqlValue::array();
    for (const auto& [id, amount] : rolledBack)
        paidSince.push_back(id);
    const Rows paid = _store.query(select + "AND d.id IN (SELECT value FROM json_each(?)) AND +d.doc_type IN " +
                                       types + " AND +d.status = 'paid' AND +d.issue_date <= ?",
                                   {paidSince.dump(), day});
    rows.insert(rows.end(), paid.begin(), paid.end());
    return rows;
}

// Allocations dated after the day, or cancelled since, with the document they paid.
std::map<std::string, Money> AgingAsAt::paidSince(const Date& asAt, bool receivables) {
    const std::string day = dates::iso(asAt);
    // An allocation is dated by its payment, or by the credit note that it applies. The
    // inner selects find every allocation that may have moved since, by loose bounds.
    const Rows allocations = _store.query(
        std::string("SELECT pa.document_id, pa.amount, pa.deleted_at, "
                    "COALESCE(p.payment_date, cn.issue_date) AS paid_on "
                    "FROM payment_allocations pa JOIN documents d ON d.id = pa.document_id "
                    "LEFT JOIN payments p ON p.id = pa.payment_id "
                    "LEFT JOIN documents cn ON cn.id = pa.payment_id "
                    "WHERE d.deleted_at IS NULL AND d.doc_type IN ") +
            typesOf(receivables) +
            " AND pa.id IN (SELECT a.id FROM payments m JOIN payment_allocations a ON a.payment_id = m.id "
            "WHERE m.payment_date > ? "
            "UNION SELECT a.id FROM documents n JOIN payment_allocations a ON a.payment_id = n.id "
            "WHERE n.doc_type = 'credit_note' AND n.issue_date > ? "
            "UNION SELECT id FROM payment_allocations WHERE deleted_at IS NOT NULL AND deleted_at >= ?)",
        {day, day, day});
    std::map<std::string, Money> result;
    for (const auto& allocation : allocations) {
        const auto paidOn = JsonFields::text(allocation, "paid_on");
        if (!paidOn)
            continue;
        const bool paidByThen = paidOn->substr(0, 10) <= day;
        const bool cancelled = allocation["deleted_at"].is_string();
        const bool cancelledSince = after(localDateOf(allocation, "deleted_at"), asAt);
        const Money amount = Money::parse(allocation["amount"]);
        const auto id = allocation["document_id"].get<std::string>();
        if (!paidByThen && !cancelled)
            result[id] += amount;
        else if (paidByThen && cancelledSince)
            result[id] -= amount;
    }
    return result;
}
