/*
 * Applies the active, kind and search tests to contact rows already in memory, one row at a time
 * and keeping their order.
 */
#include "features/contacts/domain/contact_filter.h"

namespace {

QString field(const Row& row, const char* key) {
    const auto found = row.find(key);
    return found != row.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                   : QString();
}

} // namespace

bool ContactFilter::passes(const Row& contact) const {
    const auto active = contact.find("is_active");
    // A missing or non-numeric flag counts as inactive.
    if (active == contact.end() || !active->is_number() || active->get<int>() != 1)
        return false;
    const QString type = field(contact, "type");
    if ((_kind == "customer" && type == "supplier") || (_kind == "supplier" && type == "customer"))
        return false;
    if (_search.isEmpty())
        return true;
    // Joined by blanks, so a search may span fields: "lee ann@" finds Ann Lee with ann@example. A
    // missing e-mail leaves two blanks between name and phone.
    const QString text = field(contact, "name") + " " + field(contact, "email") + " " + field(contact, "phone");
    return text.toLower().contains(_search.toLower());
}

Rows ContactFilter::apply(const Rows& contacts) const {
    Rows shown;
    for (const Row& contact : contacts)
        if (passes(contact))
            shown.push_back(contact);
    return shown;
}

QString ContactFilter::typeLabel(const QString& type) {
    if (type == "customer")
        return "Customer";
    if (type == "supplier")
        return "Supplier";
    return type == "both" ? "Customer & supplier" : QString();
}
