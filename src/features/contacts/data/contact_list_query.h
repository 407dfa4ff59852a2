#pragma once

#include "core/database/row.h"

#include <QString>

class LocalStore;

// The rows of the contacts list: live, active contacts with the columns the list shows
// and what each owes or is owed as "balance" (decimal text, positive when the contact
// owes the business: `ContactBalances`, open documents, opening balances and credits).
class ContactListQuery {
public:
    // Up to `limit` of them in name order (without regard to case, then by id), after
    // `after` (a row this returned) when given. `kind` "customer" leaves out suppliers and
    // "supplier" customers ("both" belongs to each); any other kind takes all. With a
    // search, only those whose name, e-mail and phone, joined by blanks, hold it without
    // regard to case.
    static Rows contacts(LocalStore& store, const QString& kind, const QString& search, const Row* after, int limit);
    // Whether the business has any live contact, active or not.
    static bool any(LocalStore& store);
};
