/*
 * Maps the three stored contact types, matched exactly and case included, to display words.
 */
#include "features/contacts/domain/contact_type_label.h"

QString contactTypeLabel(const QString& type) {
    if (type == "customer")
        return "Customer";
    if (type == "supplier")
        return "Supplier";
    return type == "both" ? "Customer & supplier" : QString();
}
