#pragma once

#include "core/database/row.h"

#include <string>

class LocalStore;

// The rows of the sales and purchases lists, each with its contact's name as
// "contact_name" (null without a contact; a deleted contact's name still shows).
class DocumentListQuery {
public:
    // Live documents of one type, newest issue date first, then the higher number first.
    static Rows documents(LocalStore& store, const std::string& docType);
    // Live payments of one direction ("in" or "out"), newest first.
    static Rows payments(LocalStore& store, const std::string& direction);
};
