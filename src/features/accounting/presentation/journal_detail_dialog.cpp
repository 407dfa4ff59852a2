/*
 * Shows one journal entry with its lines and offers to reverse it where JournalSource allows that.
 * showJournalDetail reads the lines from the local store, builds the dialog and waits for it to
 * close. The constructor reuses the base dialog's two buttons, the confirm button to close and the
 * cancel button to reverse. reverse() asks first, posts through the journal service, announces the
 * write and then accepts the dialog.
 */
#include "features/accounting/presentation/journal_detail_dialog.h"

#include "core/providers/app_context.h"
#include "features/accounting/domain/journal_source.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/app_table.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/button_accent.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/toast_area.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int contentWidth = 640;

QString text(const Row& row, const char* column) {
    const auto found = row.find(column);
    return found != row.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

QString titleOf(const Row& entry) {
    return text(entry, "entry_number") + "  -  " + fmtDate(text(entry, "entry_date").toStdString());
}

} // namespace

// The base class is initialised before the members, so titleOf reads the entry before it is moved
// into _entry. From there on only _entry may be used, as buildBody does.
JournalDetailDialog::JournalDetailDialog(QWidget* context, ScreenContext& screens, Row entry, Rows lines)
    : AppDialog(context, titleOf(entry), "Close"), _screens(screens), _context(context), _entry(std::move(entry)) {
    setBody(buildBody(lines));
    connect(confirmButton(), &QPushButton::clicked, this, &QDialog::accept);
    // The row's left button is the reversal, or nothing.
    disconnect(cancelButton(), nullptr, this, nullptr);
    if (!JournalSource::reversible(_entry)) {
        cancelButton()->hide();
        return;
    }
    _reverse = cancelButton();
    _reverse->setText("Reverse entry");
    setButtonAccent(_reverse, AppColors::red);
    // With the button's earlier connections to this dialog cut, a click starts reverse() and does
    // not dismiss the dialog by itself.
    connect(_reverse, &QPushButton::clicked, this, [this] { reverse(); });
}

QWidget* JournalDetailDialog::buildBody(const Rows& lines) {
    auto* body = new QWidget;
    body->setFixedWidth(Breakpoints::fit(host(), contentWidth, Breakpoints::isPhone(host()) ? 72 : 128));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    const QString memo = text(_entry, "memo");
    if (!memo.isEmpty()) {
        auto* label = styledLabel(memo, TextStyle::bodyMedium);
        label->setWordWrap(true);
        column->addWidget(label);
    }
    const CurrencyFormat format = _screens.app.currencyFormat();
    // A side that is zero, empty or not readable as money is left blank. A line with debit "0.00"
    // and credit "25.00" therefore shows a figure under Credit only. The format is captured by
    // copy because the cells can be drawn after this method returns.
    auto amount = [format](const Row& line, const char* side) {
        const std::string stored = text(line, side).toStdString();
        const QString shown = Money::tryParse(stored).value_or(Money::zero()).isZero()
                                  ? QString()
                                  : QString::fromStdString(format.formatString(stored));
        return cellText(shown, {.right = true});
    };
    std::vector<Col<Row>> columns = {
        {"Account", [](const Row& l) { return cellText(text(l, "code") + "  " + text(l, "name")); }, 5},
        {"Debit", [amount](const Row& l) { return amount(l, "debit"); }, 2, true},
        {"Credit", [amount](const Row& l) { return amount(l, "credit"); }, 2, true},
    };
    auto* table = new AppTable<Row>(std::move(columns), lines);
    table->setFitToRows(true);
    column->addWidget(table);
    // Only a posted entry gets the note; one that cannot be reversed and has another status shows
    // neither button nor explanation.
    if (!JournalSource::reversible(_entry) && _entry.value("status", "") == "posted") {
        auto* note = styledLabel("This entry was made by another part of the app. To undo it, void the invoice, "
                                 "bill, payment or pay run that created it.",
                                 TextStyle::bodySmall);
        note->setWordWrap(true);
        column->addWidget(note);
    }
    return body;
}

QCoro::Task<> JournalDetailDialog::reverse() {
    QPointer<JournalDetailDialog> self(this);
    AppContext& app = _screens.app;
    const std::string id = _entry.value("id", "");
    const std::string number = _entry.value("entry_number", "");
    const bool confirmed = co_await confirmDialog(this, "Reverse it",
                                                  "A new entry with debits and credits swapped is posted. "
                                                  "The original stays on record.",
                                                  "Reverse this entry?", true);
    // The dialog can be destroyed while the question is open, so self is tested before any member
    // is used again.
    if (!confirmed || !self)
        co_return;
    try {
        // Entry number "12" is reversed with the text "Reversal of 12".
        app.journalService().reverse(id, "Reversal of " + number);
    } catch (const std::exception& error) {
        // The message goes to the page behind when that still exists, otherwise to this dialog. A
        // failed reversal returns before afterWrite and leaves the dialog open.
        toast(self->_context ? self->_context.data() : static_cast<QWidget*>(self.data()), cleanError(error), true);
        co_return;
    }
    app.afterWrite();
    // afterWrite runs code outside this class, so self is tested once more before closing.
    if (self)
        self->accept();
}

QCoro::Task<> showJournalDetail(QWidget* context, ScreenContext& screens, Row entry) {
    QPointer<QWidget> page(context);
    // Deleted lines are left out, but the account's own deletion is not tested, so a line on a
    // deleted account still shows its code and name as long as the account row exists.
    const Rows lines = screens.app.localStore().query(
        "SELECT jl.*, a.code AS code, a.name AS name FROM journal_lines jl JOIN accounts a ON a.id = jl.account_id "
        "WHERE jl.entry_id = ? AND jl.deleted_at IS NULL ORDER BY jl.line_no",
        {entry.value("id", "")});
    if (!page)
        co_return;
    // The entry is moved away here, so its id has to be read for the query before this point.
    QPointer<AppDialog> dialog = new JournalDetailDialog(context, screens, std::move(entry), lines);
    co_await AppDialog::run(dialog);
}
