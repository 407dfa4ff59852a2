#pragma once

#include "core/database/row.h"
#include "core/utils/dates.h"

// Time stamps of rows (`voided_at`, `deleted_at`) read as the days they fall on here.
namespace local_stamp {

// Whether the row's stamp under `key` falls on a local day after `day`; false when the
// row has none or it cannot be read.
bool after(const Row& row, const char* key, const Date& day);

} // namespace local_stamp
