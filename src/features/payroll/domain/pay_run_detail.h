#pragma once

#include "core/database/row.h"

#include <optional>

// One pay run as its page shows it: the run (none when it is gone) and its live
// payslips with the employees' numbers and names, by employee number.
struct PayRunDetail {
    std::optional<Row> run;
    Rows payslips;
};
