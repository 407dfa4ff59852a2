/*
 * Turns a document type key into its display name through a table built once, on the first call.
 */
#include "features/contacts/domain/doc_type_label.h"

#include <QHash>

QString docTypeLabel(const QString& key) {
    static const QHash<QString, QString> labels{
        {"invoice", "Invoice"},         {"quotation", "Quotation"},   {"receipt", "Receipt"},
        {"credit_note", "Credit note"}, {"debit_note", "Debit note"}, {"bill", "Supplier bill"},
    };
    return labels.value(key, key);
}
