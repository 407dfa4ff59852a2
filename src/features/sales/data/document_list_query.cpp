#include "features/sales/data/document_list_query.h"

#include "core/accounting/sql_amount.h"
#include "core/database/local_store.h"
#include "core/database/text_search.h"
#include "core/services/contact_balances.h"

namespace {

// The run of digits that ends a number ("INV-00042" gives 42); 0 without one.
constexpr const char* kNumberSeq = "CAST(substr(d.number, length(rtrim(d.number, '0123456789')) + 1) AS INTEGER)";

} // namespace

Rows DocumentListQuery::documents(LocalStore& store, const std::string& docType, const QString& search,
                                  const Row* after, int limit) {
    const std::string seq = kNumberSeq;
    std::string sql = "SELECT d.id, d.number, d.issue_date, d.due_date, d.status, d.total, d.amount_paid, "
                      "c.name AS contact_name, " + seq + " AS number_seq FROM documents d "
                      "LEFT JOIN contacts c ON c.id = d.contact_id "
                      "WHERE d.deleted_at IS NULL AND d.doc_type = ?";
    SqlArgs args{docType};
    addTextSearch(sql, args, "d.number || ' ' || COALESCE(c.name, '')", search.toStdString());
    if (after) {
        // The date bound on its own lets the index on type and date narrow the scan.
        sql += " AND d.issue_date <= ? AND (d.issue_date, " + seq + ", d.number, d.id) < (?, ?, ?, ?)";
        const Row& last = *after;
        args.insert(args.end(), {last["issue_date"], last["issue_date"], last["number_seq"], last["number"], last["id"]});
    }
    sql += " ORDER BY d.issue_date DESC, number_seq DESC, d.number DESC, d.id DESC LIMIT ?";
    args.push_back(limit);
    return store.query(sql, args);
}

DocumentSummary DocumentListQuery::summary(LocalStore& store, const std::string& docType, const QDate& today,
                                           bool owed) {
    // Summed here, not over rows read out: a big book has many open documents. Overdue is
    // the rule of `DocumentRules::isOverdue`: open, with a due date before today.
    const std::string open = "(" + sql_amount::hundredths("total") + " - " + sql_amount::hundredths("amount_paid") + ")";
    const Row sums =
        store
            .query("SELECT COUNT(*) AS counted, SUM(status = 'draft') AS drafts, "
                   "SUM(CASE WHEN status IN ('sent', 'partial') AND due_date <> '' AND due_date < ? THEN " + open +
                       " END) AS overdue "
                   "FROM documents WHERE deleted_at IS NULL AND doc_type = ? AND status IN ('draft', 'sent', 'partial')",
                   {today.toString("yyyy-MM-dd").toStdString(), docType})
            .front();
    DocumentSummary summary;
    // Opening balances, credits and money on account are owed too, so the tile reads what
    // the contacts owe rather than the tab's documents alone.
    if (owed)
        summary.owed = ContactBalances(store).total(docType != "bill");
    summary.overdue = sql_amount::summed(sums["overdue"]);
    summary.drafts = static_cast<int>(sql_amount::summedCount(sums["drafts"]));
    summary.any = sums["counted"].get<std::int64_t>() > 0 ||
                  !store.query("SELECT 1 FROM documents WHERE deleted_at IS NULL AND doc_type = ? LIMIT 1", {docType})
                       .empty();
    return summary;
}

Rows DocumentListQuery::payments(LocalStore& store, const std::string& direction, const QString& search,
                                 const Row* after, int limit) {
    std::string sql = "SELECT p.id, p.payment_date, p.method, p.reference, p.amount, c.name AS contact_name "
                      "FROM payments p LEFT JOIN contacts c ON c.id = p.contact_id "
                      "WHERE p.deleted_at IS NULL AND p.direction = ?";
    SqlArgs args{direction};
    addTextSearch(sql, args, "COALESCE(c.name, '') || ' ' || COALESCE(p.reference, '')", search.toStdString());
    if (after) {
        sql += " AND p.payment_date <= ? AND (p.payment_date, p.id) < (?, ?)";
        args.insert(args.end(), {(*after)["payment_date"], (*after)["payment_date"], (*after)["id"]});
    }
    sql += " ORDER BY p.payment_date DESC, p.id DESC LIMIT ?";
    args.push_back(limit);
    return store.query(sql, args);
}
