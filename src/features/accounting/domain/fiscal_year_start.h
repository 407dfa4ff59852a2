#pragma once

#include "core/utils/dates.h"

// The first day of the fiscal year that holds the date, for a year starting on the
// first of the given month (1 to 12).
Date fiscalYearStart(const Date& date, unsigned startMonth);
