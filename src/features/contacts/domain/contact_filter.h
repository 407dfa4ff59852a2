#pragma once

#include "core/database/row.h"

#include <QString>

// Which contacts the list shows: active ones of the chosen kind ("all", "customer" or
// "supplier"; "both" belongs to every kind) whose name, e-mail and phone hold the
// lower-cased search text.
class ContactFilter {
public:
    ContactFilter(QString kind, QString search) : _kind(std::move(kind)), _search(std::move(search)) {}

    bool passes(const Row& contact) const;
    Rows apply(const Rows& contacts) const;

    // "Customer", "Supplier", "Customer & supplier", or empty for any other type.
    static QString typeLabel(const QString& type);

private:
    QString _kind;
    QString _search;
};
