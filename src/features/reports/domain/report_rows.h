#pragma once

#include "core/accounting/ledger_repository.h"
#include "core/services/aging_row.h"
#include "core/services/balance_sheet.h"
#include "core/services/budget_row.h"
#include "core/services/equity_statement.h"
#include "core/services/profit_loss.h"
#include "core/services/stock_level.h"
#include "core/services/tax_report.h"
#include "core/utils/currency_format.h"
#include "features/reports/domain/report_data.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// Turns each report's figures into rows of text. Amounts are written without the
// currency symbol.
class ReportRows {
public:
    explicit ReportRows(const CurrencyFormat& format) : _format(format) {}

    ReportData trial(const TrialBalance& balance, QDate to) const;
    ReportData pl(const ProfitLoss& report, QDate from, QDate to) const;
    ReportData bs(const BalanceSheet& sheet, QDate to) const;
    ReportData equity(const EquityStatement& statement, QDate from, QDate to) const;
    ReportData tax(const TaxReport& report, const QString& taxLabel, QDate from, QDate to) const;
    ReportData aging(const std::vector<AgingRow>& rows, bool customers, QDate to) const;
    ReportData stock(const std::vector<StockLevel>& levels) const;
    // No budget chosen gives a report without rows.
    ReportData budget(const std::optional<std::vector<BudgetRow>>& rows) const;

    static QString periodSubtitle(QDate from, QDate to);
    static QString asAtSubtitle(QDate to);

private:
    QString amount(Money value) const;
    static QString accountLabel(const std::string& code, const std::string& name);
    // A heading, one row per line and a total row.
    void block(std::vector<RRow>& rows, const QString& name, const std::vector<ReportLine>& lines,
               const QString& totalLabel) const;

    const CurrencyFormat& _format;
};
