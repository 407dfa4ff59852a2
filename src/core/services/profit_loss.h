/*
 * Holds the income, cost of sales and expense lines of a statement and derives its totals and
 * profits from them on each call, so none can go stale.
 */
#pragma once

#include "core/services/report_line.h"

#include <vector>

struct ProfitLoss {
    std::vector<ReportLine> income;
    std::vector<ReportLine> costOfSales;
    std::vector<ReportLine> expenses;

    Money totalIncome() const { return ReportLine::total(income); }
    Money totalCostOfSales() const { return ReportLine::total(costOfSales); }
    Money totalExpenses() const { return ReportLine::total(expenses); }
    Money grossProfit() const { return totalIncome() - totalCostOfSales(); }
    Money netProfit() const { return grossProfit() - totalExpenses(); }
};
