#include "core/services/aging_as_at.h"

#include "core/accounting/sql_amount.h"
#include "core/services/local_stamp.h"
#include "core/services/account_items.h"
#include "core/utils/json_fields.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>

namespace {

// The last day overdue of each bucket but the oldest, which takes the rest.
constexpr std::array<std::int64_t, 4> kBucketEnds{0, 30, 60, 90};

std::size_t agingBucket(std::int64_t daysOverdue) {
    for (std::size_t bucket = 0; bucket < kBucketEnds.size(); ++bucket)
        if (daysOverdue <= kBucketEnds[bucket])
            return bucket;
    return kBucketEnds.size();
}

// `agingBucket` of the column `days`, in SQL.
std::string agingBucketSql() {
    std::string sql = "CASE";
    for (std::size_t bucket = 0; bucket < kBucketEnds.size(); ++bucket)
        sql += " WHEN days <= " + std::to_string(kBucketEnds[bucket]) + " THEN " + std::to_string(bucket);
    return sql + " ELSE " + std::to_string(kBucketEnds.size()) + " END";
}

std::string idsOf(const std::map<std::string, Money>& amounts) {
    SqlValue ids = SqlValue::array();
    for (const auto& [id, amount] : amounts)
        ids.push_back(id);
    return ids.dump();
}

constexpr const char* kLiveDocuments = " FROM documents d LEFT JOIN contacts c ON c.id = d.contact_id "
                                       "WHERE d.deleted_at IS NULL ";

std::string lowered(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

const char* typesOf(bool receivables) {
    return receivables ? "('invoice','debit_note')" : "('bill')";
}

} // namespace

std::vector<AgingRow> AgingAsAt::rows(const Date& asAt, bool receivables) {
    const auto rolledBack = paidSince(asAt, receivables);
    std::vector<AgingRow> rows;
    std::map<std::optional<std::string>, std::size_t> rowOfContact;
    const auto add = [&](const std::optional<std::string>& contactId, const std::optional<std::string>& name,
                         std::size_t bucket, Money open) {
        const auto [found, isNew] = rowOfContact.try_emplace(contactId, rows.size());
        if (isNew)
            rows.push_back({contactId, name.value_or("No contact")});
        rows[found->second].buckets[bucket] += open;
    };
    const auto daysSince = [&](const Date& due) {
        return (std::chrono::sys_days{asAt} - std::chrono::sys_days{due}).count();
    };
    for (const auto& sum : openSums(asAt, receivables, rolledBack))
        add(JsonFields::text(sum, "contact_id"), JsonFields::text(sum, "contact_name"),
            sum["bucket"].get<std::size_t>(), sql_amount::summed(sum["open"]));
    for (const auto& document : changedSince(asAt, receivables, rolledBack)) {
        // A posted document voided later still stood open on the date.
        if (document["status"] == "void" && !local_stamp::after(document, "voided_at", asAt))
            continue;
        const auto back = rolledBack.find(document["id"].get<std::string>());
        const Money open = Money::parse(document["total"]) - Money::parse(document["amount_paid"]) +
                           (back == rolledBack.end() ? Money() : back->second);
        if (open <= Money())
            continue;
        const auto due =
            JsonFields::text(document, "due_date").value_or(document["issue_date"].get<std::string>());
        add(JsonFields::text(document, "contact_id"), JsonFields::text(document, "contact_name"),
            agingBucket(daysSince(dates::parseStored(due))), open);
    }
    // An opening balance, a credit note and money on account have no due date and age
    // from their own day. A credit lowers what the contact owes, so the aging of an
    // account adds up to what the contacts' statements on it close on.
    for (const auto& item : AccountItems(_store).open(asAt))
        if (item.isOn(receivables))
            add(item.contactId, item.contactName, agingBucket(daysSince(item.since)),
                receivables ? item.owed : -item.owed);
    std::stable_sort(rows.begin(), rows.end(), [](const AgingRow& a, const AgingRow& b) {
        return lowered(a.contactName) < lowered(b.contactName);
    });
    return rows;
}

// The documents open now that no payment since the day has touched stood open on it
// as they are: summed by contact and bucket here, so a big book's open documents are
// never read out one by one. A "+" keeps a column's index out of the plan, so the
// read goes by the status.
Rows AgingAsAt::openSums(const Date& asAt, bool receivables, const std::map<std::string, Money>& rolledBack) {
    const std::string open = sql_amount::hundredths("total") + " - " + sql_amount::hundredths("amount_paid");
    const std::string due = "substr(COALESCE(due_date, issue_date), 1, 10)";
    // The names join the sums, not the documents: the grouping then sorts only what it must.
    return _store.query(
        "SELECT g.contact_id, c.name AS contact_name, g.bucket, g.open FROM ("
        "SELECT contact_id, bucket, SUM(open) AS open FROM ("
        "SELECT contact_id, " + agingBucketSql() + " AS bucket, open FROM ("
        "SELECT contact_id, CAST(julianday(?) - julianday(" + due + ") AS INTEGER) AS days, " + open +
            " AS open FROM documents WHERE deleted_at IS NULL AND doc_type IN " + typesOf(receivables) +
            " AND status IN ('sent','partial') AND +issue_date <= ? "
            "AND id NOT IN (SELECT value FROM json_each(?)))) "
            "WHERE open > 0 GROUP BY contact_id, bucket) g LEFT JOIN contacts c ON c.id = g.contact_id",
        {dates::iso(asAt), dates::iso(asAt), idsOf(rolledBack)});
}

// The other documents that may have stood open on the date: those voided since, and
// those paid since (which `paidSince` names); the rest were settled by then.
Rows AgingAsAt::changedSince(const Date& asAt, bool receivables, const std::map<std::string, Money>& rolledBack) {
    const std::string select = std::string("SELECT d.id, d.status, d.total, d.amount_paid, d.issue_date, d.due_date, "
                                           "d.voided_at, d.contact_id, c.name AS contact_name") +
                               kLiveDocuments;
    const std::string types = typesOf(receivables);
    const std::string day = dates::iso(asAt);
    // Each read goes by the index that narrows it most: the void date for those voided
    // since (a book's voids pile up), the id for those paid since. A stamp's local date
    // after the day is never earlier than the day in UTC.
    Rows rows = _store.query(select + "AND d.doc_type IN " + types +
                                 " AND d.status = 'void' AND d.voided_at >= ? "
                                 "AND d.journal_entry_id IS NOT NULL AND +d.issue_date <= ?",
                             {day, day});
    if (rolledBack.empty())
        return rows;
    const Rows paid = _store.query(select + "AND d.id IN (SELECT value FROM json_each(?)) AND +d.doc_type IN " +
                                       types + " AND +d.status IN ('sent','partial','paid') AND +d.issue_date <= ?",
                                   {idsOf(rolledBack), day});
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
        const bool cancelledSince = local_stamp::after(allocation, "deleted_at", asAt);
        const Money amount = Money::parse(allocation["amount"]);
        const auto id = allocation["document_id"].get<std::string>();
        if (!paidByThen && !cancelled)
            result[id] += amount;
        else if (paidByThen && cancelledSince)
            result[id] -= amount;
    }
    return result;
}
