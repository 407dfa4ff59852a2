#pragma once

#include "core/services/ledger_report.h"
#include "core/utils/currency_format.h"

#include <string>
#include <vector>

// The rows and file names of one account's ledger as written to CSV and PDF files.
class LedgerExport {
public:
    using Rows = std::vector<std::vector<std::string>>;

    LedgerExport(LedgerReport report, CurrencyFormat format, bool cashBook, std::string title);

    std::string debitLabel() const { return _cashBook ? "Money in" : "Debit"; }
    std::string creditLabel() const { return _cashBook ? "Money out" : "Credit"; }
    std::string reportTitle() const { return _cashBook ? "Cash book" : "General ledger"; }

    // Header, opening row, one row per line and the closing row; plain decimal amounts.
    Rows csvRows() const;
    // The title without anything but letters, digits and blanks.
    std::string csvName() const;
    // Opening row, one row per line and the closing row, amounts as on screen.
    Rows pdfRows() const;
    std::vector<int> pdfBoldRows() const;
    std::vector<std::string> pdfHeaders() const;
    std::string pdfName() const { return _title + " ledger.pdf"; }

private:
    std::string shown(Money amount) const;

    LedgerReport _report;
    CurrencyFormat _format;
    bool _cashBook;
    std::string _title;
};
