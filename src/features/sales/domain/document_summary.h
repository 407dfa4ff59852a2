#pragma once

#include "core/accounting/money.h"
#include "core/database/row.h"

#include <QDate>
#include <QString>

// The tiles of a document tab, worked out over all of the tab's rows.
struct DocumentSummary {
    // What "sent" and "partial" documents still have to be paid.
    Money open;
    // The part of `open` that is overdue.
    Money overdue;
    int drafts = 0;

    static DocumentSummary of(const Rows& documents, const QDate& today);
};

// Whether the lower-cased search text is found in the row's fields joined with single
// blanks and lower-cased (a missing field counts as empty); empty text matches every row.
bool matchesSearch(const Row& row, std::initializer_list<const char*> fields, const QString& search);
