/*
 * Holds a balance sheet as three lists of report lines plus the profit not yet closed, and derives
 * every total from them on request.
 */
#pragma once

#include "core/services/report_line.h"

#include <vector>

struct BalanceSheet {
    std::vector<ReportLine> assets;
    std::vector<ReportLine> liabilities;
    std::vector<ReportLine> equity;
    // Profit not yet moved to retained earnings by a year-end close.
    Money currentEarnings;

    Money totalAssets() const { return ReportLine::total(assets); }
    Money totalLiabilities() const { return ReportLine::total(liabilities); }
    Money totalEquity() const { return ReportLine::total(equity) + currentEarnings; }
    // Exact equality, with no tolerance: liabilities of 60.00 and equity of 40.00 balance only
    // assets of 100.00.
    bool balanced() const { return totalLiabilities() + totalEquity() == totalAssets(); }
};
