#pragma once

#include "core/database/row.h"

#include <string>

// How a synced row is named to the user: what kind of record it is and, when the row
// has one, its name or number ("Contact Bo Dlamini", "Document INV-0007").
class RecordLabel {
public:
    static std::string of(const std::string& table, const Row& row);
};
