/*
 * Turns a stored movement type into display text through a fixed table.
 */
#include "features/products/domain/movement_type_label.h"

#include <map>

QString movementTypeLabel(const QString& movementType) {
    static const std::map<QString, QString> labels = {
        {"opening", "Opening stock"},  {"purchase", "Bought"},
        {"sale", "Sold"},              {"adjustment", "Stock count"},
        {"return_in", "Returned to stock"}, {"return_out", "Returned to supplier"}};
    // The match is exact, including case: "sale" gives "Sold", while "Sale" comes back unchanged.
    const auto found = labels.find(movementType);
    return found == labels.end() ? movementType : found->second;
}
