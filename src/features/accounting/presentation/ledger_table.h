#pragma once

#include "core/services/ledger_query.h"
#include "core/utils/currency_format.h"
#include "shared/widgets/paged_table.h"

#include <QCoroTask>
#include <QDate>
#include <QWidget>

#include <optional>
#include <string>

class QPushButton;
struct ScreenContext;

// One account's ledger over a period: the opening row, a row per line with the
// running balance (read a page at a time as the table scrolls), the closing balance,
// and the same ledger as a CSV or PDF file.
class LedgerTable : public QWidget {
    Q_OBJECT
public:
    // A row of the table: none is the opening row.
    using Line = std::optional<LedgerLine>;

    LedgerTable(ScreenContext& screens, std::string accountId, LedgerSummary summary, bool cashBook,
                std::string title, QDate from, QDate to, QWidget* parent = nullptr);

    PagedTable<Line>* table() const { return _table; }
    QPushButton* csvButton() const { return _csv; }
    QPushButton* pdfButton() const { return _pdf; }

private:
    std::vector<Col<Line>> columns() const;
    std::vector<Line> page(const std::vector<Line>& read, int count) const;
    LedgerReport wholeLedger() const;
    QCoro::Task<> saveCsv();
    QCoro::Task<> savePdf();

    ScreenContext& _screens;
    std::string _accountId;
    LedgerSummary _summary;
    CurrencyFormat _format;
    bool _cashBook;
    std::string _title;
    QDate _from;
    QDate _to;
    PagedTable<Line>* _table;
    QPushButton* _csv;
    QPushButton* _pdf;
};
