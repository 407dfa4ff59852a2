#pragma once

#include "core/money/money.h"

// The tiles of a document tab, worked out over its drafts and open documents.
struct DocumentSummary {
    // What "sent" and "partial" documents still have to be paid.
    Money open;
    // The part of `open` that is overdue.
    Money overdue;
    int drafts = 0;
    // Whether the tab has any document at all (the tiles show only then).
    bool any = false;
};
