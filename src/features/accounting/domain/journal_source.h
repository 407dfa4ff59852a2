#pragma once

#include "core/database/row.h"

#include <QString>

#include <string>

// Where journal entries come from, in the user's words, and which of them may be
// reversed from the journal.
class JournalSource {
public:
    // "Manual entry", "Invoice / bill", ...; a source type outside the list as itself.
    static QString label(const std::string& sourceType);
    // Posted entries made by hand or by the quick entries; the rest are undone where
    // they were made.
    static bool reversible(const Row& entry);
};
