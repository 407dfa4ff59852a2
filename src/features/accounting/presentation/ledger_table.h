#pragma once

#include "core/services/ledger_report.h"
#include "core/utils/currency_format.h"
#include "shared/widgets/app_table.h"

#include <QCoroTask>
#include <QDate>
#include <QWidget>

#include <optional>
#include <string>

class QPushButton;
struct ScreenContext;

// One account's ledger over a period: the opening row, a row per line with the
// running balance, the closing balance, and the same ledger as a CSV or PDF file.
class LedgerTable : public QWidget {
    Q_OBJECT
public:
    // A row of the table: none is the opening row.
    using Line = std::optional<LedgerLine>;

    LedgerTable(ScreenContext& screens, LedgerReport report, bool cashBook, std::string title, QDate from, QDate to,
                QWidget* parent = nullptr);

    AppTable<Line>* table() const { return _table; }
    QPushButton* csvButton() const { return _csv; }
    QPushButton* pdfButton() const { return _pdf; }

private:
    std::vector<Col<Line>> columns() const;
    QCoro::Task<> saveCsv();
    QCoro::Task<> savePdf();

    ScreenContext& _screens;
    LedgerReport _report;
    CurrencyFormat _format;
    bool _cashBook;
    std::string _title;
    QDate _from;
    QDate _to;
    AppTable<Line>* _table;
    QPushButton* _csv;
    QPushButton* _pdf;
};
