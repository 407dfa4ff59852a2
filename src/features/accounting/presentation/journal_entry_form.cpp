/*
 * Keeps the entry's date and lines as plain data and builds the line widgets from them. Typing an
 * amount writes into _lines at once and refreshes the totals, while adding or removing a line, or
 * setting an account through chooseAccount(), changes _lines first and then has showLines()
 * rebuild the rows. _lineWidgets runs parallel to _lines, so the same index finds a line's data
 * and its widgets. draft() reads the date and lines from that data and the description straight
 * from its field.
 */
#include "features/accounting/presentation/journal_entry_form.h"

#include "core/utils/validators.h"
#include "features/payroll/domain/qt_dates.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/date_field.h"
#include "shared/widgets/form.h"
#include "shared/widgets/input_filter.h"
#include "shared/widgets/search_picker.h"
#include "shared/widgets/stack_on_phone.h"
#include "shared/widgets/status_chip.h"
#include "shared/widgets/tab_order.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int dateWidth = 190;
constexpr int accountWidth = 300;

QString accountLabel(const Row& account) {
    return QString::fromStdString(account.value("code", "") + "  " + account.value("name", ""));
}

} // namespace

// Starts with two empty lines, the fewest the form lets the user keep. showLines() has to come
// last: it uses _lineArea, _description and _addLine, and through showTotals() also _totals and
// _chipArea.
JournalEntryForm::JournalEntryForm(Rows accounts, CurrencyFormat format, QDate date, const Clock& clock,
                                   QWidget* parent)
    : QWidget(parent), _accounts(std::move(accounts)), _format(format), _clock(clock), _date(date), _lines(2),
      _form(new Form(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    auto* dateField = new DateField(
        "Date", _date,
        [this](std::optional<QDate> picked) {
            // An emptied field passes no date; the last picked one then stays in force for
            // draft().
            if (picked)
                _date = *picked;
        },
        false, _clock);
    dateField->setFixedWidth(dateWidth);
    _description = appField("Description", {.hint = "What is this entry for?"});
    top->addWidget(dateField);
    top->addWidget(_description, 1);
    // A phone has no room for the description beside the date: it goes below.
    stackOnPhone(top, this);
    column->addLayout(top);

    _lineArea = new QVBoxLayout;
    _lineArea->setContentsMargins(0, 0, 0, 0);
    column->addLayout(_lineArea);
    _addLine = new QPushButton("Add a line");
    _addLine->setProperty("kind", "text");
    _addLine->setIcon(icon("add", AppColors::indigo));
    connect(_addLine, &QPushButton::clicked, this, [this] {
        _lines.emplace_back();
        showLines();
        // Rows are built in order, so after showLines() _lastPicker is the picker of the line just
        // added.
        _lastPicker->lineEdit()->setFocus(Qt::TabFocusReason);
    });
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(_addLine);
    addRow->addStretch(1);
    column->addLayout(addRow);
    auto* divider = new QFrame;
    divider->setProperty("divider", true);
    divider->setFixedHeight(1);
    column->addWidget(divider);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    _totals = styledLabel("", TextStyle::bodyMedium);
    bottom->addWidget(_totals);
    _chipArea = new QVBoxLayout;
    _chipArea->setContentsMargins(0, 0, 0, 0);
    bottom->addLayout(_chipArea);
    // A phone has no room for the totals beside the chip: the chip goes below them.
    stackOnPhone(bottom, this);
    column->addLayout(bottom);

    showLines();
}

// at() throws std::out_of_range for a line that does not exist. The returned widget belongs to the
// present rows, so fetch it again after a line is added or removed or chooseAccount() is called.
AppField* JournalEntryForm::debitField(int line) const { return _lineWidgets.at(static_cast<std::size_t>(line)).debit; }
AppField* JournalEntryForm::creditField(int line) const {
    return _lineWidgets.at(static_cast<std::size_t>(line)).credit;
}
QPushButton* JournalEntryForm::removeButton(int line) const {
    return _lineWidgets.at(static_cast<std::size_t>(line)).remove;
}

// A picker gets its selected account when it is built, so the rows are rebuilt to show the new
// one.
void JournalEntryForm::chooseAccount(int line, const std::string& accountId) {
    _lines.at(static_cast<std::size_t>(line)).account = accountId;
    showLines();
}

JournalEntryDraft JournalEntryForm::draft() const {
    return ManualEntry::draft(qt_dates::toDate(_date), _description->text(), _lines);
}

// Every row is built again from the lines, so removing one leaves the others as typed.
void JournalEntryForm::showLines() {
    // This can run inside the click of a remove button that sits in these very rows, so they are
    // deleted only once control is back in the event loop. Hiding them first keeps the old rows
    // from being shown beside the new ones until then.
    if (_lineRows) {
        _lineRows->hide();
        _lineRows->deleteLater();
    }
    _lineRows = new QWidget;
    auto* rows = new QVBoxLayout(_lineRows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    // Emptied before the loop because buildLine() appends to it; otherwise index 0 would still
    // find the widgets of the old first line.
    _lineWidgets.clear();
    for (int i = 0; i < lineCount(); ++i)
        rows->addWidget(buildLine(i));
    _lineArea->addWidget(_lineRows);
    // The rebuilt lines keep their place in the Tab order, before "Add a line".
    setTabOrderOf({_description, _lineRows, _addLine});
    showTotals();
}

// The callbacks capture the index and not the line itself, as a reference into _lines would dangle
// once the vector grows or shrinks. The index stays right because both adding and removing a line
// rebuild the rows.
QWidget* JournalEntryForm::buildLine(int index) {
    ManualEntryLine& line = _lines[static_cast<std::size_t>(index)];
    SearchPicker<std::string>::Options options;
    for (const Row& account : _accounts)
        options.emplace_back(accountLabel(account), account.value("id", ""));
    auto* picker = new SearchPicker<std::string>(
        "Account", std::move(options), line.account,
        [this, index](std::optional<std::string> chosen) {
            // No rebuild is needed here: the choice was made in the picker itself, and an account
            // does not change the totals.
            _lines[static_cast<std::size_t>(index)].account = std::move(chosen);
        },
        accountWidth);
    // One helper makes both amount fields; the member pointer tells which side of the line the
    // typing goes to. Typing 50 in Credit of the second row sets _lines[1].credit to "50" and
    // leaves its debit alone.
    auto amountField = [this, index](const QString& label, const QString& text, QString ManualEntryLine::* side) {
        return appField(label, {.text = text,
                                .formatters = moneyFormatters(),
                                .keyboard = Keyboard::decimal,
                                .onChanged =
                                    [this, index, side](const QString& typed) {
                                        _lines[static_cast<std::size_t>(index)].*side = typed;
                                        showTotals();
                                    },
                                .validator = validatorOf(
                                    [](const Validators::Text& value) { return Validators::money(value, false); }),
                                .form = _form});
    };
    AppField* debit = amountField("Debit", line.debit, &ManualEntryLine::debit);
    AppField* credit = amountField("Credit", line.credit, &ManualEntryLine::credit);
    auto* remove = new QPushButton;
    remove->setProperty("kind", "icon");
    remove->setIcon(icon("remove_circle_outline", AppColors::slate));
    remove->setToolTip("Remove this line");
    // With two lines neither can be removed. A third line enables the button on all three, since
    // the rebuild asks again for each row.
    remove->setEnabled(lineCount() > 2);
    connect(remove, &QPushButton::clicked, this, [this, index] {
        // The later lines move up by one: removing index 1 of three makes the old index 2 the new
        // index 1, and the rebuild gives its callbacks that number.
        _lines.erase(_lines.begin() + index);
        showLines();
        // The pressed button is gone with its line; the focus stays near.
        _addLine->setFocus(Qt::OtherFocusReason);
    });

    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(picker);
    auto* amounts = new QHBoxLayout;
    amounts->setSpacing(10);
    amounts->addWidget(debit, 1);
    amounts->addWidget(credit, 1);
    amounts->addWidget(remove, 0, Qt::AlignBottom);
    layout->addLayout(amounts, 1);
    // A phone has no room for the account beside its amounts: they go below it.
    stackOnPhone(layout, row);
    _lineWidgets.push_back({debit, credit, remove});
    _lastPicker = picker;
    return row;
}

void JournalEntryForm::showTotals() {
    const CurrencyFormat& format = _format;
    const Money debits = ManualEntry::totalDebit(_lines);
    const Money credits = ManualEntry::totalCredit(_lines);
    _totals->setText(QString::fromStdString("Debits " + format.format(debits) + "   Credits " +
                                            format.format(credits) + "   "));
    // Equal sides are not enough, as an untouched form has zero on both and must not read as
    // balanced. Debits of 500 against credits of 300 show "Out by" 200; 500 on both sides shows
    // "Balanced".
    const bool balanced = debits == credits && debits > Money::zero();
    ChipLook look = balanced ? ChipLook{"Balanced", AppColors::green}
                             : ChipLook{QString::fromStdString("Out by " + format.format((debits - credits).abs())),
                                        AppColors::amber};
    // Typing often leaves the verdict as it was, and the chip is then kept. A changed look
    // replaces it, so a pointer from balanceChip() does not outlast such a change.
    if (_chip && _chip->look() == look)
        return;
    delete _chip;
    _chip = new StatusChip(look);
    _chipArea->addWidget(_chip);
}
