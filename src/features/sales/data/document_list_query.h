#pragma once

#include "core/database/row.h"
#include "features/sales/domain/document_summary.h"

#include <QDate>
#include <QString>

#include <string>

class LocalStore;

// The rows of the sales and purchases lists, each with its contact's name as
// "contact_name" (null without a contact; a deleted contact's name still shows).
class DocumentListQuery {
public:
    // Up to `limit` live documents of one type with the columns the list shows, newest
    // issue date first, then the higher number first (by the number's numeric part, so
    // INV-100000 follows INV-99999), starting after `after` (a row this returned) when
    // given. With a search, only those whose number and contact's name, joined by a
    // blank, hold it without regard to case.
    static Rows documents(LocalStore& store, const std::string& docType, const QString& search, const Row* after,
                          int limit);
    // The tiles over every live document of the type; reads only the drafts and the open
    // ones, and, when `owed` is set, what is owed on the type's side of the books.
    static DocumentSummary summary(LocalStore& store, const std::string& docType, const QDate& today, bool owed);
    // Up to `limit` live payments of one direction ("in" or "out"), newest first, after
    // `after` when given. With a search, only those whose contact's name and reference,
    // joined by a blank, hold it without regard to case.
    static Rows payments(LocalStore& store, const std::string& direction, const QString& search, const Row* after,
                         int limit);
};
