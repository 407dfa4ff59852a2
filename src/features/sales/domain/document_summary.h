#pragma once

#include "core/money/money.h"

// The tiles of a document tab, worked out over its drafts and open documents.
struct DocumentSummary {
    // On a tab of documents that can be owed: what customers owe (sales) or the business
    // owes suppliers (bills), over every contact; zero on the others.
    Money owed;
    // What the tab's "sent" and "partial" documents overdue still have to be paid.
    Money overdue;
    int drafts = 0;
    // Whether the tab has any document at all (the tiles show only then).
    bool any = false;
};
