/*
 * Adds up document rows in a single pass: drafts are only counted, while sent and partial
 * documents have their balances summed, with the overdue part judged against the day passed in.
 */
#include "features/sales/domain/document_summary.h"

#include "core/utils/json_fields.h"
#include "features/sales/domain/document_rules.h"

DocumentSummary DocumentSummary::of(const Rows& documents, const QDate& today) {
    DocumentSummary summary;
    for (const Row& document : documents) {
        const std::string status = JsonFields::textOrEmpty(document, "status");
        if (status == "draft")
            ++summary.drafts;
        if (status != "sent" && status != "partial")
            continue;
        const Money owed = DocumentRules::balance(document);
        summary.open += owed;
        // An overdue balance goes into both sums: 100 overdue and 50 not yet due give 150 open and
        // 100 overdue.
        if (DocumentRules::isOverdue(document, today))
            summary.overdue += owed;
    }
    return summary;
}
