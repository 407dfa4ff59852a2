/*
 * Builds the page of one stored document in a single pass: the constructor stacks title, actions,
 * parties, lines, payments and totals in a scrolling column, each made by its own method from the
 * same DocDetail. The page changes nothing itself; clicks leave through _onAction for actions and
 * _go for links. Click handlers copy the ids and types they need, so they do not depend on the
 * DocDetail after construction, while _setting is kept for formatting amounts. The action buttons
 * are also kept in _buttons, through which they can be found and switched on or off later.
 */
#include "features/sales/presentation/document_page.h"

#include "core/utils/json_fields.h"
#include "features/contacts/domain/doc_type_label.h"
#include "features/sales/domain/document_rules.h"
#include "shared/widgets/action_button.h"
#include "shared/widgets/bare_box.h"
#include "shared/widgets/button_accent.h"
#include "shared/widgets/button_text.h"
#include "shared/widgets/elided_label.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_table.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/flow_layout.h"
#include "shared/widgets/scrolling_page.h"
#include "shared/widgets/status_chip.h"
#include "shared/widgets/status_heading.h"
#include "shared/widgets/wrapping_label.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

// Window width from which payments and totals stand side by side: 900 does, 899 puts the totals
// below.
constexpr int twoColumnsFrom = 900;

QString textOf(const Row& row, const char* key) {
    return QString::fromStdString(JsonFields::textOrEmpty(row, key));
}

// How an action's button looks. With a colour set it becomes an accent button, without one a plain
// action button; the icon name may be empty.
struct ActionLook {
    QString label;
    const char* kind;
    QString iconName;
    std::optional<QColor> colour;
};

// The type matters for one label only: finalising a bill reads "Record bill". An action without a
// case here gets an empty look whose kind is null, so a new action needs its own case.
ActionLook lookOf(DocumentAction action, const QString& type) {
    switch (action) {
    case DocumentAction::edit: return {"Edit", "outlined", "edit", {}};
    case DocumentAction::finalise: return {type == "bill" ? "Record bill" : "Finalise", "filled", "check", {}};
    case DocumentAction::markSent: return {"Mark as sent", "outlined", {}, {}};
    case DocumentAction::accept: return {"Accepted", "outlined", {}, {}};
    case DocumentAction::decline: return {"Declined", "outlined", {}, {}};
    case DocumentAction::turnIntoInvoice: return {"Turn into invoice", "filled", "receipt", {}};
    case DocumentAction::receivePayment: return {"Receive payment", "filled", {}, AppColors::green};
    case DocumentAction::payBill: return {"Pay this bill", "filled", {}, AppColors::orange};
    case DocumentAction::issueCreditNote: return {"Issue credit note", "outlined", "undo", {}};
    case DocumentAction::pdf: return {"PDF / Print", "outlined", "picture_as_pdf", {}};
    case DocumentAction::voidDocument: return {"Void", "text", "block", AppColors::red};
    case DocumentAction::cancelReceipt: return {"Cancel receipt", "text", "block", AppColors::red};
    case DocumentAction::deleteDraft: return {"Delete", "text", "delete", AppColors::red};
    }
    return {};
}

QPushButton* buttonFor(const ActionLook& look) {
    return look.colour ? accentButton(look.label, look.iconName, look.kind, *look.colour)
                       : actionButton(look.label, look.iconName, look.kind);
}

// The stretch between the two keeps them at opposite ends. The row has no parent yet; adding it to
// another layout hands over both it and its widgets.
QHBoxLayout* spreadRow(QWidget* left, QWidget* right) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(left);
    row->addStretch(1);
    row->addWidget(right);
    return row;
}

QWidget* divider() {
    auto* line = new QFrame;
    line->setProperty("divider", true);
    return line;
}

// The contact's name as a link to its page. A name may be longer than the card: it is
// cut at its end with "…", where a button's own text would be clipped at both.
class ContactNameButton : public QPushButton {
public:
    // Both hints come from the layout inside, because the button has no text of its own to
    // measure. They use layout() without a test, so the layout has to be installed before a size
    // is asked for, as contactNameButton() does.
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }
};

QPushButton* contactNameButton(const QString& name) {
    auto* button = new ContactNameButton;
    button->setProperty("kind", "text");
    button->setStyleSheet("QPushButton { padding: 0; }");
    // The name stands in a label inside the button, so a screen reader would find the button
    // itself nameless without this.
    button->setAccessibleName(name);
    auto* text = new ElidedLabel(name, button);
    text->setStyleSheet("font-size: 22px; font-weight: 700; color: #0F172A; background: transparent;");
    text->setProperty("freeText", true);
    // Lets clicks on the label fall through to the button beneath; otherwise the label covering it
    // would receive them.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text);
    return button;
}

} // namespace

// On a phone the page adds no room of its own around the content; elsewhere it leaves 24 px on
// each side.
int DocumentPage::margin(int windowWidth) {
    return Breakpoints::isPhone(windowWidth) ? 0 : 24;
}

DocumentPage::DocumentPage(const DocDetail& detail, Setting setting, std::function<void(DocumentAction)> onAction,
                           std::function<void(const QString&)> go, QWidget* parent)
    : QWidget(parent), _setting(std::move(setting)), _onAction(std::move(onAction)), _go(std::move(go)) {
    // Worked out before any part is built, since the status chip and the colour of the due date
    // both read it.
    _overdue = DocumentRules::isOverdue(detail.doc, _setting.today);
    QVBoxLayout* column = scrollingColumn(this, 16);
    const int room = margin(_setting.windowWidth);
    column->setContentsMargins(room, room, room, room);
    column->addWidget(titleRow(detail));
    column->addWidget(actionRow(detail));
    column->addWidget(partyCard(detail));
    column->addWidget(linesTable(detail));
    const bool side = _setting.windowWidth >= twoColumnsFrom;
    auto* bottom = new QBoxLayout(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    bottom->setSpacing(16);
    // Beside each other, the payments take the width that the 340 px of the totals leave. Both are
    // held at the top, so the shorter card is not stretched to the height of the longer.
    bottom->addWidget(paymentsCard(detail), 1, Qt::AlignTop);
    QWidget* totals = totalsCard(detail);
    if (side)
        totals->setFixedWidth(340);
    bottom->addWidget(totals, 0, Qt::AlignTop);
    column->addLayout(bottom);
    // Takes up the spare height, so that a short document stays at the top of the page.
    column->addStretch(1);
}

// A stored value that does not parse as money is shown as zero, not as an error.
QString DocumentPage::money(const nlohmann::ordered_json& stored) const {
    return money(Money::tryParse(stored).value_or(Money::zero()));
}

QString DocumentPage::money(Money amount) const {
    return QString::fromStdString(_setting.currency.format(amount));
}

// Going back leads to the list for this document's type, not to the page visited before. The type
// is copied into the handler because it runs long after this method returns.
QWidget* DocumentPage::titleRow(const DocDetail& detail) {
    const QString type = textOf(detail.doc, "doc_type");
    const bool phone = Breakpoints::isPhone(_setting.windowWidth);
    auto* heading = new StatusHeading(docTypeLabel(type) + " " + textOf(detail.doc, "number"),
                                      phone ? TextStyle::titleLarge : TextStyle::headlineSmall,
                                      StatusChip::of(textOf(detail.doc, "status"), _overdue),
                                      [this, type] { _go(DocumentRules::listPath(type)); });
    _title = heading->titleLabel();
    _chip = heading->chip();
    return heading;
}

// DocumentActions::allowed() decides from type, status and the presence of a receipt payment which
// buttons exist, so an action that is not allowed is absent rather than greyed out.
QWidget* DocumentPage::actionRow(const DocDetail& detail) {
    const QString type = textOf(detail.doc, "doc_type");
    auto* row = new QWidget;
    auto* flow = new FlowLayout(row, 10, 10);
    for (const DocumentAction action : DocumentActions::allowed(type.toStdString(),
                                                                JsonFields::textOrEmpty(detail.doc, "status"),
                                                                detail.receiptPayment.has_value())) {
        QPushButton* button = buttonFor(lookOf(action, type));
        connect(button, &QPushButton::clicked, this, [this, action] { _onAction(action); });
        flow->addWidget(button);
        _buttons[action] = button;
    }
    // Text buttons are slimmer than the others; one height keeps the row in line.
    int height = 0;
    // Two passes are needed, as the tallest button is known only after all have been measured:
    // hints of 32 and 40 make both 40 high.
    for (const auto& [action, button] : _buttons)
        height = std::max(height, button->sizeHint().height());
    for (const auto& [action, button] : _buttons)
        button->setFixedHeight(height);
    return row;
}

// Puts the other party on one side and the dates on the other, or the dates below on a phone,
// where they are aligned left instead of right. A document without a contact shows "-" in place of
// the name.
QWidget* DocumentPage::partyCard(const DocDetail& detail) {
    const QString type = textOf(detail.doc, "doc_type");
    auto* party = new QWidget;
    QVBoxLayout* partyColumn = bareColumn(party, 4);
    partyColumn->addWidget(styledLabel(type == "bill"      ? "SUPPLIER"
                                       : type == "receipt" ? "RECEIVED FROM"
                                                           : "CUSTOMER",
                                       TextStyle::label));
    if (detail.contact) {
        QPushButton* name = contactNameButton(textOf(*detail.contact, "name"));
        const QString contactId = textOf(*detail.contact, "id");
        connect(name, &QPushButton::clicked, this, [this, contactId] { _go("/contacts/" + contactId); });
        partyColumn->addWidget(name, 0, Qt::AlignLeft);
        // Details that are missing or empty are skipped, so they leave no blank lines.
        for (const char* key : {"phone", "email", "address"})
            if (const QString text = textOf(*detail.contact, key); !text.isEmpty())
                partyColumn->addWidget(styledLabel(text, TextStyle::bodyMedium));
    } else {
        partyColumn->addWidget(styledLabel("-", TextStyle::titleLarge));
    }

    const bool phone = Breakpoints::isPhone(_setting.windowWidth);
    const Qt::Alignment side = phone ? Qt::AlignLeft : Qt::AlignRight;
    auto* dates = new QWidget;
    QVBoxLayout* dateColumn = bareColumn(dates, 6);
    dateColumn->addWidget(styledLabel("Date: " + fmtDate(JsonFields::text(detail.doc, "issue_date")),
                                      TextStyle::bodyMedium),
                          0, side);
    // A missing date and an empty one are treated alike: no label is made. On a quotation the same
    // field reads as the end of its validity.
    if (const auto due = JsonFields::text(detail.doc, "due_date"); due && !due->empty()) {
        _due = styledLabel(QString(type == "quotation" ? "Valid until" : "Due") + ": " + fmtDate(due),
                           TextStyle::bodyMedium);
        if (_overdue)
            _due->setStyleSheet("color: #EF4444; font-weight: 700;");
        dateColumn->addWidget(_due, 0, side);
    }
    // The link to the invoice appears only when a related document was loaded, and it opens that
    // document's own page.
    if (detail.related) {
        auto* related = new QPushButton(asWritten("Against invoice " + textOf(*detail.related, "number")));
        related->setProperty("kind", "text");
        const QString relatedId = textOf(*detail.related, "id");
        connect(related, &QPushButton::clicked, this, [this, relatedId] { _go("/sales/doc/" + relatedId); });
        dateColumn->addWidget(related, 0, side);
    }
    dateColumn->addStretch(1);

    auto* content = new QWidget;
    auto* layout = new QBoxLayout(phone ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(party, 1);
    layout->addWidget(dates);
    return new AppCard(content, 20);
}

// The columns depend on the settings, so the list is put together first and then moved into the
// table. Two of the cell functions call money() on this page and so need it alive as long as the
// table draws.
QWidget* DocumentPage::linesTable(const DocDetail& detail) {
    std::vector<Col<Row>> columns = {
        {"Description", [](const Row& line) { return cellText(textOf(line, "description"), {.bold = true}); }, 5},
        {"Qty",
         [](const Row& line) {
             // Parsing gives the quantity its usual written form; a value that does not parse is
             // shown just as it is stored.
             const auto qty = Qty::tryParse(JsonFields::field(line, "quantity"));
             return cellText(qty ? QString::fromStdString(qty->toString()) : textOf(line, "quantity"), {.right = true});
         },
         1, true},
        {"Price", [this](const Row& line) { return cellText(money(JsonFields::field(line, "unit_price")), {.right = true}); },
         2, true},
    };
    // Needs both a tax label and tax switched on. It is added here, ahead of "Amount", so that the
    // amount stays the last column.
    if (_setting.taxLabel && _setting.taxEnabled)
        columns.push_back({*_setting.taxLabel + " %",
                           [](const Row& line) { return cellText(textOf(line, "tax_rate"), {.right = true}); }, 1, true});
    columns.push_back({"Amount",
                       [this](const Row& line) {
                           return cellText(money(JsonFields::field(line, "line_total")), {.bold = true, .right = true});
                       },
                       2, true});
    auto* table = new AppTable<Row>(std::move(columns), detail.lines);
    table->setFitToRows(true);
    return table;
}

// Lists what has been applied to the document, then its notes and terms, and the reason if it was
// voided. Notes and terms are left out when empty.
QWidget* DocumentPage::paymentsCard(const DocDetail& detail) {
    const QString type = textOf(detail.doc, "doc_type");
    auto* content = new QWidget;
    QVBoxLayout* column = bareColumn(content, 10);
    column->addWidget(styledLabel("Payments & credits", TextStyle::titleMedium));
    for (const Row& payment : detail.payments) {
        QLabel* amount = styledLabel(money(JsonFields::field(payment, "amount")), TextStyle::bodyMedium);
        amount->setStyleSheet("font-weight: 600;");
        auto* paid = new WrappingLabel(fmtDate(JsonFields::text(payment, "payment_date")) + "  -  " +
                                       textOf(payment, "method"));
        setTextStyle(paid, TextStyle::bodyMedium);
        column->addLayout(spreadRow(paid, amount));
    }
    // An empty list gets a sentence instead, which differs for quotations, as these are not posted
    // at all.
    if (detail.payments.empty())
        column->addWidget(styledLabel(type == "quotation" ? "Quotations are not posted to your books."
                                                          : "Nothing applied yet.",
                                      TextStyle::bodySmall));
    const QString notes = textOf(detail.doc, "notes");
    const QString terms = textOf(detail.doc, "terms");
    if (!notes.isEmpty()) {
        column->addWidget(divider());
        column->addWidget(styledLabel("Notes", TextStyle::label));
        column->addWidget(styledLabel(notes, TextStyle::bodyMedium));
    }
    if (!terms.isEmpty()) {
        column->addWidget(styledLabel("Terms", TextStyle::label));
        column->addWidget(styledLabel(terms, TextStyle::bodyMedium));
    }
    const QString reason = textOf(detail.doc, "void_reason");
    // Both conditions count: a reason on a document whose status is not "void" stays hidden, and
    // so does a void without a reason.
    if (textOf(detail.doc, "status") == "void" && !reason.isEmpty()) {
        QLabel* voided = styledLabel("Voided: " + reason, TextStyle::bodyMedium);
        voided->setStyleSheet("color: #EF4444;");
        column->addWidget(voided);
    }
    // Runs last so that it reaches every label added above. It touches only labels standing
    // directly in the column: the payment rows are layouts, for which widget() gives null, so
    // their amounts stay on one line.
    for (int i = 0; i < column->count(); ++i)
        if (auto* label = qobject_cast<QLabel*>(column->itemAt(i)->widget()))
            label->setWordWrap(true);
    return new AppCard(content, 20);
}

QWidget* DocumentPage::totalsCard(const DocDetail& detail) {
    const QString type = textOf(detail.doc, "doc_type");
    auto* content = new QWidget;
    QVBoxLayout* column = bareColumn(content, 10);
    // Adds one caption and amount in the same style and returns the amount's label, which lets the
    // balance be kept and coloured afterwards.
    auto add = [column](const QString& caption, const QString& amount, bool large) {
        const TextStyle style = large ? TextStyle::titleLarge : TextStyle::bodyMedium;
        QLabel* value = styledLabel(amount, style);
        column->addLayout(spreadRow(styledLabel(caption, style), value));
        return value;
    };
    add("Subtotal", money(JsonFields::field(detail.doc, "subtotal")), false);
    const Money tax = Money::tryParse(JsonFields::field(detail.doc, "tax_total")).value_or(Money::zero());
    // A document that carries tax shows it even when tax is now switched off, since the total
    // would otherwise not add up for the reader. With tax off and a tax_total of 15 the row still
    // appears, captioned "Tax" if no label is set. With no tax and tax off it is left out.
    if ((_setting.taxLabel && _setting.taxEnabled) || tax > Money::zero())
        add(_setting.taxLabel.value_or("Tax"), money(tax), false);
    column->addWidget(divider());
    add("Total", money(JsonFields::field(detail.doc, "total")), true);
    // Quotations and receipts have no balance to settle, so they end with the total, and _balance
    // is not set for them.
    if (type != "quotation" && type != "receipt") {
        add("Paid / credited", money(JsonFields::field(detail.doc, "amount_paid")), false);
        const bool voided = textOf(detail.doc, "status") == "void";
        // A voided document shows a balance of zero, whatever its stored figures would give.
        const Money balance = voided ? Money::zero() : DocumentRules::balance(detail.doc);
        _balance = add("Balance", money(balance), true);
        // Only an open balance of at least 0.01 is coloured; zero or a negative balance keeps the
        // normal colour.
        if (!voided && balance >= Money::parse("0.01"))
            _balance->setStyleSheet("color: #4F46E5;");
    }
    return new AppCard(content, 20);
}

// Gives null for an action that this document does not offer, so callers have to test the result.
QPushButton* DocumentPage::actionButton(DocumentAction action) const {
    const auto found = _buttons.find(action);
    return found == _buttons.end() ? nullptr : found->second;
}

// Lists the actions that have a button, disabled ones included, in the order of _buttons.
std::vector<DocumentAction> DocumentPage::actions() const {
    std::vector<DocumentAction> result;
    for (const auto& [action, button] : _buttons)
        result.push_back(action);
    return result;
}

// Reaches the action buttons only. The links to the contact and the related invoice, and the way
// back to the list, keep working meanwhile.
void DocumentPage::setActionsEnabled(bool enabled) {
    for (const auto& [action, button] : _buttons)
        button->setEnabled(enabled);
}

// Collects from the whole tree below the page, not just its direct children: first all labels,
// then all buttons, so the order is not that of reading. The contact's button has no text of its
// own and adds an empty entry.
QStringList DocumentPage::texts() const {
    QStringList result;
    for (const QLabel* label : findChildren<QLabel*>())
        result.append(label->text());
    for (const QPushButton* button : findChildren<QPushButton*>())
        result.append(button->text());
    return result;
}
