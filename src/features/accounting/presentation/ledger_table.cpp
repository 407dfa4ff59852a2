/*
 * Shows one account's ledger for a fixed period: a title with export buttons, a paged table and
 * the closing balance. The opening and closing balances come from the summary given at
 * construction, while the lines are read from the local store a page at a time. A row is an
 * optional ledger line, where the empty one stands for the opening balance. The exports do not use
 * the table's rows; they read the whole ledger through the report service and shape it with
 * LedgerExport. Both run as coroutines that the widget may not outlive.
 */
#include "features/accounting/presentation/ledger_table.h"

#include "core/export/file_export.h"
#include "core/export/pdf_business_of.h"
#include "core/export/pdf_service.h"
#include "core/export/to_csv.h"
#include "core/providers/app_context.h"
#include "core/session/session_controller.h"
#include "features/accounting/domain/dr_cr.h"
#include "features/accounting/domain/ledger_export.h"
#include "features/payroll/domain/qt_dates.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/action_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/fit_long_table.h"
#include "shared/widgets/stack_on_phone.h"
#include "shared/widgets/toast_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

} // namespace

LedgerTable::LedgerTable(ScreenContext& screens, std::string accountId, LedgerSummary summary, bool cashBook,
                         std::string title, QDate from, QDate to, QWidget* parent)
    : QWidget(parent), _screens(screens), _accountId(std::move(accountId)), _summary(summary),
      _format(screens.app.currencyFormat()), _cashBook(cashBook), _title(std::move(title)), _from(from), _to(to) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(styledLabel(qs(_title), TextStyle::titleMedium), 1);
    _csv = actionButton("Excel / CSV", "table_view", "outlined");
    _pdf = actionButton("PDF", "picture_as_pdf", "outlined");
    connect(_csv, &QPushButton::clicked, this, [this] { saveCsv(); });
    connect(_pdf, &QPushButton::clicked, this, [this] { savePdf(); });
    auto* exports = new QHBoxLayout;
    exports->setSpacing(8);
    exports->addWidget(_csv);
    exports->addWidget(_pdf);
    header->addLayout(exports);
    // On a phone the account's name takes the whole width, the buttons the line below.
    stackOnPhone(header, this);
    column->addLayout(header);

    _table = new PagedTable<Line>(columns(), [this](const std::vector<Line>& read, int count) {
        return page(read, count);
    });
    // Reads the first page at once through page(), which needs the account, period and summary;
    // the initialiser list has set them by now.
    _table->restart();
    fitLongTable(_table);
    column->addWidget(_table);

    auto* closing = new QWidget;
    auto* closingRow = new QHBoxLayout(closing);
    closingRow->setContentsMargins(0, 0, 0, 0);
    closingRow->addWidget(styledLabel("Closing balance", TextStyle::titleMedium));
    closingRow->addStretch(1);
    // Taken from the summary, so it is right even while the table has read only some of its pages.
    closingRow->addWidget(styledLabel(qs(drCr(_format, _summary.closing())), TextStyle::headlineSmall));
    column->addWidget(new AppCard(closing));
}

// Each cell function has to handle the empty line of the opening row. Values are captured by copy,
// as the table keeps the functions after this call.
std::vector<Col<LedgerTable::Line>> LedgerTable::columns() const {
    const CurrencyFormat format = _format;
    auto amount = [format](Money value, std::optional<QColor> colour) {
        // A zero amount is left blank, so a line with a debit of 500 and no credit shows a figure
        // on one side only.
        return cellText(value.isZero() ? QString() : qs(format.format(value, false)), {.color = colour, .right = true});
    };
    // Only the cash book colours its amounts, money in green and money out red; in the general
    // ledger the colour stays unset.
    const std::optional<QColor> in = _cashBook ? std::optional(AppColors::green) : std::nullopt;
    const std::optional<QColor> out = _cashBook ? std::optional(AppColors::red) : std::nullopt;
    const Money opening = _summary.openingBalance;
    // Built on an empty report just for its two column labels, so the table and the exported files
    // use the same words.
    const LedgerExport labels({}, format, _cashBook, _title);
    return {
        {"Date",
         [](const Line& l) { return l ? cellText(fmtDate(l->entryDate)) : cellText("Opening balance", {.bold = true, .whole = true}); },
         2},
        {"Number", [](const Line& l) { return cellText(l ? qs(l->entryNumber) : QString()); }, 2},
        {"Description", [](const Line& l) { return cellText(l ? qs(l->memo) : QString()); }, 4},
        {qs(labels.debitLabel()), [amount, in](const Line& l) { return l ? amount(l->debit, in) : Cell{}; }, 2, true},
        {qs(labels.creditLabel()), [amount, out](const Line& l) { return l ? amount(l->credit, out) : Cell{}; }, 2,
         true},
        {"Balance",
         [format, opening](const Line& l) {
             return cellText(qs(drCr(format, l ? l->runningBalance : opening)), {.bold = true, .right = true});
         },
         2, true},
    };
}

// The opening row comes first, then the lines in their order.
std::vector<LedgerTable::Line> LedgerTable::page(const std::vector<Line>& read, int count) const {
    std::vector<Line> rows;
    // The opening row counts towards the page: when 200 rows are asked for, the first page is that
    // row and up to 199 lines, and later pages hold up to 200 lines.
    if (read.empty())
        rows.push_back(std::nullopt);
    // Reading goes on after the last line shown. If the opening row is all that has been read, the
    // last element is empty and there is no line to go on from, so the query begins at the first
    // line, as it does for the first page.
    const LedgerLine* after = read.empty() || !read.back() ? nullptr : &*read.back();
    const LedgerQuery query(_screens.app.localStore(), _accountId, qt_dates::toDate(_from), qt_dates::toDate(_to));
    for (LedgerLine& line : query.lines(after, count - static_cast<int>(rows.size()), _summary.openingBalance))
        rows.emplace_back(std::move(line));
    return rows;
}

// The files hold every line, read when they are asked for.
LedgerReport LedgerTable::wholeLedger() const {
    return _screens.app.reportService().ledger(_accountId, qt_dates::toDate(_from), qt_dates::toDate(_to));
}

QCoro::Task<> LedgerTable::saveCsv() {
    // The table can be destroyed while the save is pending, for instance when the section shows a
    // newly loaded ledger. The pointer then turns null and the error message is skipped.
    QPointer<LedgerTable> self(this);
    const LedgerExport ledger(wholeLedger(), _format, _cashBook, _title);
    FileExport& files = _screens.files;
    try {
        co_await files.saveText(self.data(), ledger.csvName(), toCsv(ledger.csvRows()));
    } catch (const std::exception& error) {
        if (self)
            toast(self, cleanError(error), true);
    }
}

QCoro::Task<> LedgerTable::savePdf() {
    QPointer<LedgerTable> self(this);
    const std::optional<AppSession>& session = _screens.app.session().value();
    // The PDF names the business from the profile, so without one no file is made.
    if (!session || !session->profile)
        co_return;
    const PdfBusiness business = pdfBusinessOf(*session->profile);
    const LedgerExport ledger(wholeLedger(), _format, _cashBook, _title);
    const std::string subtitle = _title + "  |  " + fmtDate(isoDate(_from).toStdString()).toStdString() + " to " +
                                 fmtDate(isoDate(_to).toStdString()).toStdString();
    // The widths and alignments go by position: the first of four columns takes 6 of 12 parts, and
    // columns 1 to 3, counted from 0, are aligned to the right. pdfHeaders() and pdfRows() have to
    // keep to the same four columns.
    const std::vector<int> flex = {6, 2, 2, 2};
    const std::set<int> right = {1, 2, 3};
    // What is needed after the first wait is held in locals, which live in the coroutine's frame.
    // Members must not be read there, since the table may be gone by then. The locals also keep
    // the data handed to PdfService alive until the bytes are ready.
    FileExport& files = _screens.files;
    const Clock& clock = _screens.clock;
    const std::vector<int> bold = ledger.pdfBoldRows();
    const std::vector<std::string> headers = ledger.pdfHeaders();
    const LedgerExport::Rows rows = ledger.pdfRows();
    const std::string title = ledger.reportTitle();
    try {
        const std::vector<unsigned char> bytes =
            co_await PdfService::table(business, bold, flex, headers, right, rows, subtitle, title, clock);
        // Nothing is saved when the table went away while the PDF was being made, as there is no
        // widget left to save from.
        if (!self)
            co_return;
        co_await files.save(self.data(), bytes, "pdf", ledger.pdfName());
    } catch (const std::exception& error) {
        // Failures in making the PDF and in saving it both end here, and are shown only while the
        // table still exists.
        if (self)
            toast(self, cleanError(error), true);
    }
}
