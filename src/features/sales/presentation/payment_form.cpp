/*
 * Lays out the fields of a payment and keeps them in step with a PaymentController. Edits go to
 * the controller through the fields' callbacks, and the results come back by two signals:
 * openReplaced() rebuilds the rows of open documents, and changed() refreshes their texts and the
 * lines under them. The controller must be loaded before the form is built and must outlive it,
 * since the form holds only a reference.
 */
#include "features/sales/presentation/payment_form.h"

#include "core/providers/app_context.h"
#include "core/utils/validators.h"
#include "features/sales/data/document_detail.h"
#include "features/sales/presentation/payment_controller.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/app_dropdown.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/bare_box.h"
#include "shared/widgets/date_field.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/error_line.h"
#include "shared/widgets/form.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/kept_room.h"
#include "shared/widgets/pair_row.h"
#include "shared/widgets/search_picker.h"
#include "shared/widgets/wrapping_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int pickerWidth = 592;
constexpr int allocationWidth = 130;

// A missing key or a value that is not a string reads as empty text.
QString textOf(const Row& row, const char* key) {
    const auto value = row.find(key);
    return value != row.end() && value->is_string() ? QString::fromStdString(value->get<std::string>()) : QString();
}

// The pair as a widget of its own, for the form's column of widgets.
QWidget* pairWidget(QWidget* first, QWidget* second) {
    auto* row = new QWidget;
    pairRow(first, second, row);
    return row;
}

} // namespace

// The Form is made in the initialiser list because the builders called below hand it to the amount
// and allocation fields.
PaymentForm::PaymentForm(AppContext& app, PaymentController& controller, QWidget* parent)
    : QWidget(parent), _app(app), _controller(controller), _form(new Form(this)) {
    const bool receive = _controller.receive();
    QVBoxLayout* column = bareColumn(this, 14);
    column->addWidget(buildContactPicker());
    column->addWidget(buildAmountRow());
    column->addWidget(buildMethodRow());
    _reference = appField("Reference (optional)",
                          {.text = _controller.reference(),
                           .hint = "Cheque no., transfer reference...",
                           .onChanged = [this](const QString& text) { _controller.setReference(text); }});
    column->addWidget(_reference);

    column->addWidget(styledLabel(receive ? "Which invoices does this pay?" : "Which bills does this pay?",
                                  TextStyle::titleMedium));
    _openList = new QVBoxLayout;
    _openList->setSpacing(8);
    column->addLayout(_openList);

    _overAllocated = new ErrorLine("You have allocated more than the amount.");
    column->addWidget(_overAllocated);
    // The loop runs over the addresses of the two members, so that the new labels are stored in
    // them. Their texts come later, from showValues().
    for (QLabel** line : {&_settles, &_credit}) {
        *line = new QLabel;
        (*line)->setStyleSheet(QString("color: %1; font-weight: 600;").arg(AppColors::amber.name()));
        column->addWidget(*line);
    }

    connect(&_controller, &PaymentController::openReplaced, this, &PaymentForm::rebuildOpenList);
    connect(&_controller, &PaymentController::changed, this, &PaymentForm::showValues);
    // The controller was loaded before these connections were made, so its signals were missed and
    // the first drawing is done by hand. The rows come first, because showValues() walks the
    // fields they create.
    rebuildOpenList();
    showValues();
}

QWidget* PaymentForm::buildContactPicker() {
    SearchPicker<std::string>::Options options;
    for (const Row& contact : _controller.contacts())
        options.emplace_back(textOf(contact, "name"), textOf(contact, "id").toStdString());
    _contact = new SearchPicker<std::string>(
        _controller.receive() ? "Customer" : "Supplier", std::move(options), _controller.contactId(),
        [this](std::optional<std::string> id) {
            // An empty choice is ignored, and the controller keeps the contact it had.
            if (id)
                _controller.chooseContact(_app, *id);
        },
        pickerWidth, !_controller.documentId().has_value());
    // Line up with the full-width fields below it.
    _contact->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return _contact;
}

QWidget* PaymentForm::buildAmountRow() {
    const QString symbol = QString::fromStdString(_app.currencyFormat().currency().symbol());
    _amount = appField("Amount", {.text = _controller.amountText(),
                                  .formatters = moneyFormatters(),
                                  .keyboard = Keyboard::decimal,
                                  .onChanged = [this](const QString& text) { _controller.setAmountText(text); },
                                  .prefix = symbol + " ",
                                  .validator = validatorOf([](const Validators::Text& value) {
                                      return Validators::money(value, true);
                                  }),
                                  .form = _form});
    auto* date = new DateField(
        "Date", _controller.date(),
        [this](std::optional<QDate> chosen) {
            // An empty choice leaves the earlier date in place.
            if (chosen)
                _controller.setDate(*chosen);
        },
        false);
    return pairWidget(_amount, date);
}

QWidget* PaymentForm::buildMethodRow() {
    std::vector<std::pair<QString, QString>> methods;
    // The code goes to the controller and on into the payment, while the label is only shown. The
    // list has to contain "eft", the method the controller starts with, for the dropdown to open
    // on one of its own entries.
    for (const char* code : {"cash", "eft", "card", "mobile", "cheque"})
        methods.emplace_back(QString::fromStdString(DocDetail::methodLabel(code)), code);
    auto* method = appDropdown<QString>("Method", _controller.method(), std::move(methods),
                                        [this](const QString& code) { _controller.setMethod(code); });

    std::vector<std::pair<QString, std::string>> accounts;
    for (const Row& account : _controller.accounts())
        accounts.emplace_back(textOf(account, "code") + "  " + textOf(account, "name"),
                              textOf(account, "id").toStdString());
    auto* account = appDropdown<std::string>(_controller.receive() ? "Paid into" : "Paid from",
                                             _controller.accountId(), std::move(accounts),
                                             [this](const std::string& id) { _controller.setAccount(id); });
    return pairWidget(method, account);
}

void PaymentForm::rebuildOpenList() {
    // takeAt() returns null once the layout is empty, which ends the loop. Deleting a layout item
    // does not delete its widget, so both are deleted. The widgets go at once, so openReplaced()
    // must not be raised from inside a row's own field handler.
    while (QLayoutItem* item = _openList->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // These pointers lead to the fields just deleted. They are cleared before the early returns
    // below, or showValues() would still use them when there are no rows.
    _allocations.clear();
    const bool receive = _controller.receive();
    if (!_controller.contactId()) {
        _openList->addWidget(styledLabel(QString("Choose a ") + (receive ? "customer" : "supplier") +
                                             " to see what they owe.",
                                         TextStyle::bodySmall));
        return;
    }
    if (_controller.open().empty()) {
        const Money opening = _controller.openingToSettle();
        _openList->addWidget(styledLabel(
            opening.isZero() ? QString("Nothing is outstanding. The money will be kept on their account as a credit.")
                             : "Only the opening balance of " + money(opening) +
                                   " is outstanding. The money will settle it first.",
            TextStyle::bodySmall));
        return;
    }
    // The rows are made in list order and each adds its field to _allocations, so the field at an
    // index belongs to the open document at that index. showValues() relies on this.
    for (std::size_t i = 0; i < _controller.open().size(); ++i)
        _openList->addWidget(openRow(i));
}

QWidget* PaymentForm::openRow(std::size_t index) {
    // This reference is used only while the row is built. The field's handler captures the index
    // instead, because the controller refills its list when another contact is chosen.
    const Row& document = _controller.open()[index].document;
    auto* row = new QWidget;
    QHBoxLayout* layout = bareRow(row, 12);

    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    // Where the field leaves too little room, the date goes whole under the number.
    auto* heading = new WrappingLabel(textOf(document, "number") + "  -  " +
                                      unbroken(fmtDate(textOf(document, "issue_date").toStdString())));
    setTextStyle(heading, TextStyle::bodyMedium);
    text->addWidget(heading);
    text->addWidget(styledLabel("owed " + money(DocumentService::outstanding(document)), TextStyle::bodySmall));
    layout->addLayout(text, 1);

    auto* field = appField({}, {.text = _controller.open()[index].text,
                                .formatters = moneyFormatters(),
                                .hint = "0.00",
                                .keyboard = Keyboard::decimal,
                                .onChanged = [this, index](const QString& typed) {
                                    // This comes back through changed() to showValues(), which
                                    // updates the lines under the list after each edit.
                                    _controller.setAllocationText(index, typed);
                                },
                                // A share that does not read as an amount would be dropped
                                // from the payment while the field still shows it.
                                .validator = validatorOf([](const Validators::Text& value) {
                                    return Validators::money(value, false);
                                }),
                                .form = _form});
    field->setFixedWidth(allocationWidth);
    layout->addWidget(field);
    _allocations.push_back(field);
    return row;
}

// The allocation fields take the controller's texts (a new amount spreads afresh), and
// the line under the list follows the totals.
void PaymentForm::showValues() {
    for (std::size_t i = 0; i < _allocations.size(); ++i) {
        const QString& text = _controller.open()[i].text;
        // The field being typed in already matches the controller's text and is not written again,
        // so typing is not disturbed. After a new amount, the fields whose share changed are
        // rewritten.
        if (_allocations[i]->text() != text)
            _allocations[i]->setText(text);
    }
    const Money amount = _controller.amountValue();
    const Money allocated = _controller.allocated();
    // The old state is read before the next call replaces it. isHidden() tells whether the line
    // itself was hidden, while isVisible() would also be false as long as the dialog is not on
    // screen.
    const bool wasOver = !_overAllocated->isHidden();
    showKeepingRoom(_overAllocated, allocated > amount);
    // An allocation put right answers the refusal a save met with it.
    if (wasOver && allocated <= amount)
        if (auto* dialog = qobject_cast<FormDialog*>(window()))
            dialog->clearError();
    // Both lines stay hidden while too much is allocated or no contact is chosen. With an amount
    // of 100, 60 allocated and an opening balance of 25, they show 25 settling the opening and 15
    // kept as credit.
    const bool shown = allocated <= amount && _controller.contactId();
    const auto showLine = [shown](QLabel* line, Money part, const QString& text) {
        showKeepingRoom(line, shown && part > Money());
        // A line that is hidden keeps its last text, so its text counts only while the line is
        // shown.
        if (!line->isHidden())
            line->setText(text);
    };
    const Money settles = _controller.settlesOpening();
    const Money credit = _controller.leftAsCredit();
    showLine(_settles, settles, money(settles) + " will settle the opening balance.");
    showLine(_credit, credit, money(credit) + " will stay on the account as a credit.");
}

// The format is asked for at each call, unlike the symbol before the amount field, which is read
// once when the field is built.
QString PaymentForm::money(Money amount) const {
    return QString::fromStdString(_app.currencyFormat().format(amount));
}

// The text under the list as one string: the warning alone when too much is allocated, otherwise
// the opening line and then the credit line, as far as they are shown. With none shown it is
// empty. It reads the labels, so it is as current as the last showValues().
QString PaymentForm::footerText() const {
    if (!_overAllocated->isHidden())
        return _overAllocated->text();
    QStringList lines;
    for (const QLabel* line : {_settles, _credit})
        if (!line->isHidden())
            lines.append(line->text());
    return lines.join('\n');
}
