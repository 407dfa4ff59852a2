/*
 * Tests one item against the search text in memory, without a query.
 */
#include "features/products/domain/item_search.h"

namespace {

// A missing key or a value that is not text, such as null, reads as empty.
QString textOf(const Row& row, const char* key) {
    const auto found = row.find(key);
    return found != row.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

} // namespace

bool itemMatches(const Row& item, const QString& search) {
    if (search.isEmpty())
        return true;
    return (textOf(item, "name") + " " + textOf(item, "sku")).toLower().contains(search.toLower());
}
