#pragma once

#include "core/database/derived_table.h"

#include <string>

// A derived table of the number of rows in one sync state per synced table: one row
// per table, whose column is named after the state, kept by triggers on every change
// of a row's `sync_state`.
class StateCounts {
public:
    static DerivedTable declare(const std::string& name, const std::string& state);
};
