/*
 * Shows one contact with its balance, details, actions, documents and account statement. Three
 * async values load the contact, its documents and its ledger lines, and a fourth subscription
 * brings the balances shared by the app's lists. A change in one of them leads to rebuild, which
 * reads the current values and replaces the whole content. Saved data and a switch of business
 * reload the three values, so the edit and payment dialogs need not report back to the page.
 */
#include "features/contacts/presentation/contact_detail_screen.h"

#include "core/data_providers/app_lists.h"
#include "core/providers/app_context.h"
#include "features/contacts/domain/contact_type_label.h"
#include "features/contacts/domain/doc_type_label.h"
#include "features/contacts/presentation/contact_dialog.h"
#include "shared/widgets/action_button.h"
#include "shared/widgets/back_button.h"
#include "shared/widgets/button_accent.h"
#include "shared/widgets/info_tile.h"
#include "features/sales/presentation/payment_dialog.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/app_table.h"
#include "shared/widgets/async_state.h"
#include "shared/widgets/bare_box.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/flow_layout.h"
#include "shared/widgets/page_header.h"
#include "shared/widgets/scrolling_page.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/status_chip.h"
#include "shared/widgets/wrapping_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A missing key, a null or a value of another type gives an empty string, so callers need just one
// test for "nothing to show".
QString text(const Row& row, const char* key) {
    const auto found = row.find(key);
    return found != row.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                   : QString();
}

QWidget* centred(QWidget* widget) {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 40, 0, 0);
    row->addStretch(1);
    row->addWidget(widget);
    row->addStretch(1);
    return holder;
}

} // namespace

ContactDetailScreen::ContactDetailScreen(ScreenContext& screens, QString id, QWidget* parent)
    : QWidget(parent), _screens(screens), _id(id.toStdString()), _contact([this] { return loadContact(); }),
      _documents([this] { return loadDocuments(); }), _statement([this] { return loadStatement(); }) {
    _column = scrollingColumn(this, 20);
    // The stretch goes in first and stays last: rebuild inserts the content at index 0, above it,
    // which keeps a short page at the top.
    _column->addStretch(1);
    // The new value is ignored because rebuild reads the values it needs itself.
    const auto follow = [this](const auto&) { rebuild(); };
    _contactSubscription = _contact.subscribe(follow);
    _documentsSubscription = _documents.subscribe(follow);
    _statementSubscription = _statement.subscribe(follow);
    auto& balances = _screens.app.lists().contactBalances();
    const auto takeBalances = [this](const AsyncValue<std::map<std::string, Money>>& v) {
        // Without data the map is emptied, so balance() falls back to zero rather than keep an
        // outdated amount.
        _balances = v.data.value_or(std::map<std::string, Money>());
        rebuild();
    };
    _balancesSubscription = balances.subscribe(takeBalances);
    // A list another screen already holds answers only at its next load.
    takeBalances(balances.value());
    // The loaders ask the app for its store and services on each load instead of keeping them, so
    // the same reload serves both a data change and a switch of business.
    const auto reloadAll = [this] {
        _contact.reload();
        _documents.reload();
        _statement.reload();
    };
    connect(&_screens.app.dataVersion(), &DataVersion::changed, this, reloadAll);
    connect(&_screens.app, &AppContext::businessChanged, this, reloadAll);
}

std::optional<Row> ContactDetailScreen::loadContact() {
    return _screens.app.localStore().find("contacts", _id, true);
}

Rows ContactDetailScreen::loadDocuments() {
    // Newest first by issue date, with the creation time deciding between documents of the same
    // day; no more than documentLimit are read.
    return _screens.app.localStore().list("documents", {.where = "contact_id = ?",
                                                        .args = {_id},
                                                        .orderBy = "issue_date DESC, created_at DESC",
                                                        .limit = documentLimit});
}

// The contact's lines in receivables, or in payables for a supplier.
std::optional<LedgerReport> ContactDetailScreen::loadStatement() {
    // Reads the contact itself rather than take it from _contact, so the statement does not depend
    // on which value loads first.
    const auto contact = loadContact();
    if (!contact)
        return std::nullopt;
    // "supplier" picks account 2000 and any other type 1100, so a "both" contact gets its
    // receivables lines.
    const auto account = _screens.app.accountService().byCode(text(*contact, "type") == "supplier" ? "2000" : "1100");
    if (!account)
        return std::nullopt;
    // The span from 2000 to 2100 puts no practical date limit on the statement; the contact id
    // narrows the account's lines to this contact.
    return _screens.app.reportService().ledger((*account)["id"].get<std::string>(), dates::fromYmd(2000, 1, 1),
                                               dates::fromYmd(2100, 1, 1), _id);
}

// A contact absent from the map has a balance of zero.
Money ContactDetailScreen::balance() const {
    const auto found = _balances.find(_id);
    return found == _balances.end() ? Money() : found->second;
}

void ContactDetailScreen::rebuild() {
    // An edit saved rebuilds the page under the button that opened it: the new button
    // takes the focus back, so the next Tab goes on from there.
    const bool editFocused = _edit && window()->focusWidget() == _edit;
    // Cleared because the loading, error and not-found contents have no edit button, and the old
    // one is about to be deleted. The focus was asked for above, since hiding the old content
    // would move it.
    _edit = nullptr;
    if (_content) {
        // Hidden now but deleted later, because a rebuild may come from a signal of a widget
        // inside this content.
        _content->hide();
        _content->deleteLater();
    }
    // Set again by actionRow when the page is built; until then actions() returns an empty list.
    _actions = nullptr;
    const AsyncValue<std::optional<Row>>& contact = _contact.value();
    // The order of the tests matters: data is read only after loading and error are ruled out. Its
    // outer optional tells that a load finished, the inner one whether the contact was found.
    if (contact.isLoading())
        _content = centred(new Spinner);
    else if (contact.error)
        _content = errorStateBanner(QString::fromStdString(contact.errorText));
    else if (!*contact.data)
        _content = new EmptyState("person_off", "Contact not found");
    else
        _content = page(**contact.data);
    _column->insertWidget(0, _content);
    // _edit is set again only if page() ran, so the focus is given back just when there is a new
    // button to take it.
    if (editFocused && _edit)
        _edit->setFocus(Qt::OtherFocusReason);
}

QWidget* ContactDetailScreen::page(const Row& contact) {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    column->addWidget(headerRow(contact));
    column->addWidget(tileRow(contact));
    column->addWidget(actionRow(contact));
    column->addWidget(documents());
    column->addWidget(statement(contact));
    return page;
}

QWidget* ContactDetailScreen::headerRow(const Row& contact) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* back = new BackButton([this] { _screens.go("/contacts"); });
    QPushButton* editButton = actionButton("Edit", "edit", "outlined");
    // The handler keeps a copy of the row, as the reference points into _contact, whose value a
    // reload may replace.
    connect(editButton, &QPushButton::clicked, this, [this, contact] { edit(contact); });
    // Remembered so that rebuild can tell whether the focus was on it.
    _edit = editButton;
    layout->addWidget(back, 0, Qt::AlignTop);
    layout->addWidget(new PageHeader(text(contact, "name"), contactTypeLabel(text(contact, "type")),
                                     {editButton}),
                      1);
    return row;
}

QWidget* ContactDetailScreen::tileRow(const Row& contact) {
    auto* row = new QWidget;
    auto* flow = new FlowLayout(row, 12, 12);
    const Money owed = balance();
    const QString amount = QString::fromStdString(_screens.app.currencyFormat().format(owed.abs()));
    const QString wallet = "account_balance_wallet";
    // The sign picks the label and the amount is shown without it: -150 reads "You owe them" 150,
    // and 150 reads "They owe you" 150. Zero is not negative, so it takes the second form.
    flow->addWidget(owed.isNegative() ? new InfoTile("You owe them", amount, AppColors::orange, wallet)
                                      : new InfoTile("They owe you", amount, AppColors::green, wallet));
    const std::tuple<const char*, const char*, QColor, const char*> details[] = {
        {"phone", "Phone", AppColors::sky, "phone"},
        {"email", "Email", AppColors::violet, "mail"},
        {"tin", "TIN", AppColors::teal, "badge"}};
    for (const auto& [key, label, colour, iconName] : details) {
        const QString value = text(contact, key);
        // A detail the contact lacks gets no tile at all, rather than an empty one.
        if (value.isEmpty())
            continue;
        auto* tile = new InfoTile(label, value, colour, iconName);
        // Of the three details, the e-mail alone may have its value cut.
        if (QString(key) == "email")
            tile->letValueBeCut();
        flow->addWidget(tile);
    }
    return row;
}

// Each half is left out for the opposite type instead of being asked for by name, so "both" passes
// both tests and gets four buttons, while a plain customer or supplier gets two.
QWidget* ContactDetailScreen::actionRow(const Row& contact) {
    _actions = new QWidget;
    auto* flow = new FlowLayout(_actions, 8, 8);
    const QString type = text(contact, "type");
    const QString id = QString::fromStdString(_id);
    if (type != "supplier") {
        QPushButton* invoice = actionButton("New invoice", "receipt");
        // The contact's id travels in the route's query, so the new document can start with this
        // contact.
        connect(invoice, &QPushButton::clicked, this, [this, id] { _screens.go("/sales/new/invoice?contact=" + id); });
        QPushButton* receive = actionButton("Receive payment", "payments", "outlined");
        connect(receive, &QPushButton::clicked, this, [this] { pay(true); });
        flow->addWidget(invoice);
        flow->addWidget(receive);
    }
    if (type != "customer") {
        QPushButton* bill = accentButton("New bill", "shopping_cart", "filled", AppColors::orange);
        connect(bill, &QPushButton::clicked, this, [this, id] { _screens.go("/sales/new/bill?contact=" + id); });
        QPushButton* paySupplier = actionButton("Pay supplier", "payments", "outlined");
        connect(paySupplier, &QPushButton::clicked, this, [this] { pay(false); });
        flow->addWidget(bill);
        flow->addWidget(paySupplier);
    }
    return _actions;
}

QWidget* ContactDetailScreen::documents() {
    auto* section = new QWidget;
    QVBoxLayout* column = bareColumn(section, 10);
    column->addWidget(styledLabel("Documents", TextStyle::titleMedium));
    const Rows rows = _documents.value().data.value_or(Rows());
    if (rows.empty()) {
        column->addWidget(new EmptyState("description", "No documents yet"));
        return section;
    }
    // Taken once and copied into the column's function, which the table calls after this method
    // has returned.
    const CurrencyFormat format = _screens.app.currencyFormat();
    auto* table = new AppTable<Row>(
        {{"Number", [](const Row& r) { return cellText(text(r, "number"), {.bold = true}); }, 2},
         {"Type", [](const Row& r) { return cellText(docTypeLabel(text(r, "doc_type"))); }, 2},
         {"Date", [](const Row& r) { return cellText(fmtDate(text(r, "issue_date"))); }, 2},
         {"Total",
          [format](const Row& r) {
              return cellText(QString::fromStdString(format.formatString(text(r, "total").toStdString())),
                              {.right = true});
          },
          2, true},
         {"Status", [](const Row& r) { return cellChip(StatusChip::of(text(r, "status"))); }, 2}},
        rows, [this](const Row& r) { _screens.go("/sales/doc/" + text(r, "id")); });
    table->setFitToRows(true);
    column->addWidget(table);
    return section;
}

QWidget* ContactDetailScreen::statement(const Row& contact) {
    auto* section = new QWidget;
    QVBoxLayout* column = bareColumn(section, 6);
    // Decides both the wording below and the sign of the balance column, and has to agree with the
    // account chosen in loadStatement.
    const bool supplier = text(contact, "type") == "supplier";
    column->addWidget(styledLabel("Account statement", TextStyle::titleMedium));
    auto* about = new WrappingLabel("Everything posted to " + text(contact, "name") +
                                    (supplier ? " in accounts payable." : " in accounts receivable."));
    setTextStyle(about, TextStyle::bodySmall);
    column->addWidget(about);
    const auto& report = _statement.value().data;
    // Three cases end here: no data, no report because the contact or its account was not found,
    // and a report without lines.
    if (!report || !*report || (*report)->lines.empty()) {
        column->addWidget(new EmptyState("receipt_long", "No transactions yet"));
        return section;
    }
    const CurrencyFormat format = _screens.app.currencyFormat();
    const auto money = [format](Money amount) { return QString::fromStdString(format.format(amount)); };
    // A zero amount leaves its cell blank, so a line that is posted on one side shows a figure on
    // that side alone.
    const auto side = [money](Money amount) {
        return cellText(amount.isZero() ? QString() : money(amount), {.right = true});
    };
    // Debit and credit appear as posted; only the running balance is turned for a supplier, where
    // -500 is shown as 500.
    auto* table = new AppTable<LedgerLine>(
        {{"Date", [](const LedgerLine& l) { return cellText(fmtDate(l.entryDate)); }, 2},
         {"Reference", [](const LedgerLine& l) { return cellText(QString::fromStdString(l.entryNumber)); }, 3},
         {"Description", [](const LedgerLine& l) { return cellText(QString::fromStdString(l.memo)); }, 4},
         {"Debit", [side](const LedgerLine& l) { return side(l.debit); }, 2, true},
         {"Credit", [side](const LedgerLine& l) { return side(l.credit); }, 2, true},
         {"Balance",
          [money, supplier](const LedgerLine& l) {
              // Payables carry a credit balance, which reads as a positive amount owed.
              return cellText(money(supplier ? -l.runningBalance : l.runningBalance), {.bold = true, .right = true});
          },
          2, true}},
        (*report)->lines);
    table->setFitToRows(true);
    column->addWidget(table);
    return section;
}

QList<InfoTile*> ContactDetailScreen::tiles() const {
    // Searches the current content, not the whole page, because replaced content lives on as a
    // hidden child until it is deleted.
    return _content ? _content->findChildren<InfoTile*>() : QList<InfoTile*>();
}

QList<QPushButton*> ContactDetailScreen::actions() const {
    // Direct children only, which limits the result to the buttons placed in the row itself.
    return _actions ? _actions->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly) : QList<QPushButton*>();
}

QPushButton* ContactDetailScreen::action(const QString& label) const {
    // Exact match on the button's text; null when the contact's type leaves that button out.
    for (QPushButton* candidate : actions())
        if (candidate->text() == label)
            return candidate;
    return nullptr;
}

// The row is passed by value so that it lives in the coroutine frame while the dialog is open,
// even if the page is rebuilt meanwhile.
QCoro::Task<> ContactDetailScreen::edit(Row contact) {
    co_await showContactDialog(this, _screens, std::move(contact));
}

// True takes money from a customer and false pays a supplier, as the two buttons in actionRow pass
// it.
QCoro::Task<> ContactDetailScreen::pay(bool receive) {
    co_await showPaymentDialog(this, _screens, receive, _id);
}
