#pragma once

#include "core/database/row.h"

#include <QString>

// Whether an item answers the products screen's search: its name, a blank and its SKU,
// lower-cased, contain the lower-cased search text; an empty search takes every item.
bool itemMatches(const Row& item, const QString& search);
