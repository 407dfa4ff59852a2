#pragma once

#include "core/database/row.h"

#include <QString>

class LocalStore;

// The rows of the journal list: live journal entries with the columns the list shows.
class JournalListQuery {
public:
    // Up to `limit` of them, newest entry date first, then the later made first (then by
    // id), after `after` (a row this returned) when given. With a search, only those whose
    // number and description, joined by a blank, hold it without regard to case.
    static Rows entries(LocalStore& store, const QString& search, const Row* after, int limit);
};
