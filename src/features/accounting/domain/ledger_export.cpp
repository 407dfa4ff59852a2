/*
 * Lays out one account's ledger report as rows of text, once for CSV and once for PDF. Both forms
 * frame the lines with an opening and a closing row and take the column labels from the cash book
 * flag. They differ in that the CSV rows carry their own header, while the PDF headers come from a
 * separate method.
 */
#include "features/accounting/domain/ledger_export.h"

#include "features/accounting/domain/dr_cr.h"

#include "shared/widgets/display_text.h"

#include <QString>

LedgerExport::LedgerExport(LedgerReport report, CurrencyFormat format, bool cashBook, std::string title)
    : _report(std::move(report)), _format(format), _cashBook(cashBook), _title(std::move(title)) {}

LedgerExport::Rows LedgerExport::csvRows() const {
    Rows rows;
    rows.push_back({"Date", "Number", "Description", debitLabel(), creditLabel(), "Balance"});
    rows.push_back({"", "", "Opening balance", "", "", drCr(_format, _report.openingBalance)});
    // Debit and credit are plain decimals here, zeros included; the balance still goes through
    // drCr and carries its Dr or Cr.
    for (const LedgerLine& line : _report.lines)
        rows.push_back({line.entryDate, line.entryNumber, line.memo, line.debit.toDecimalString(),
                        line.credit.toDecimalString(), drCr(_format, line.runningBalance)});
    rows.push_back({"", "", "Closing balance", _report.totalDebit().toDecimalString(),
                    _report.totalCredit().toDecimalString(), drCr(_format, _report.closing())});
    return rows;
}

std::string LedgerExport::csvName() const {
    std::string name;
    // A dropped character leaves no gap: "Cash (Main)" gives "Cash Main ledger.csv".
    for (const char c : _title)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ')
            name += c;
    return name + " ledger.csv";
}

LedgerExport::Rows LedgerExport::pdfRows() const {
    Rows rows;
    rows.push_back({"Opening balance", "", "", drCr(_format, _report.openingBalance)});
    for (const LedgerLine& line : _report.lines) {
        // The three texts go into one arg() call, so a "%1" inside a memo is not taken for a
        // placeholder. Trimming removes the blanks left at the end by an empty memo.
        const QString entry = QStringLiteral("%1  %2  %3")
                                  .arg(fmtDate(line.entryDate), QString::fromStdString(line.entryNumber),
                                       QString::fromStdString(line.memo))
                                  .trimmed();
        rows.push_back({entry.toStdString(), shown(line.debit), shown(line.credit),
                        drCr(_format, line.runningBalance)});
    }
    rows.push_back({"Closing balance", _format.format(_report.totalDebit(), false),
                    _format.format(_report.totalCredit(), false), drCr(_format, _report.closing())});
    return rows;
}

// The opening and closing rows, counted without the header: with three lines, rows 0 and 4.
std::vector<int> LedgerExport::pdfBoldRows() const { return {0, static_cast<int>(_report.lines.size()) + 1}; }

std::vector<std::string> LedgerExport::pdfHeaders() const {
    return {"Entry", debitLabel(), creditLabel(), "Balance"};
}

// Zero becomes an empty cell, so a line shows just the side it was posted on.
std::string LedgerExport::shown(Money amount) const {
    return amount.isZero() ? std::string() : _format.format(amount, false);
}
