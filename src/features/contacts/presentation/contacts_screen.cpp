#include "features/contacts/presentation/contacts_screen.h"

#include "core/data_providers/app_lists.h"
#include "core/providers/app_context.h"
#include "features/contacts/domain/contact_filter.h"
#include "features/contacts/presentation/contact_dialog.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/action_button.h"
#include "shared/widgets/app_table.h"
#include "shared/widgets/async_state.h"
#include "shared/widgets/bare_box.h"
#include "shared/widgets/drop_later.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/filter_row.h"
#include "shared/widgets/page_header.h"
#include "shared/widgets/scrolling_page.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString text(const Row& row, const char* key) {
    const auto found = row.find(key);
    return found != row.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                   : QString();
}

} // namespace

ContactsScreen::ContactsScreen(ScreenContext& screens, QWidget* parent) : QWidget(parent), _screens(screens) {
    QVBoxLayout* column = scrollingColumn(this, 16);
    auto* add = actionButton("Add contact", "add");
    connect(add, &QPushButton::clicked, this, [this] { addContact(); });
    column->addWidget(new PageHeader("Customers & suppliers",
                                     "Everyone you sell to or buy from, and what they owe.", {add}));
    column->addWidget(filterRow());

    _table = new AppTable<Row>(
        {{"Name", [](const Row& r) { return cellText(text(r, "name"), {.bold = true}); }, 3},
         {"Type",
          [](const Row& r) {
              const QString type = text(r, "type");
              return cellChip({ContactFilter::typeLabel(type), type == "supplier" ? AppColors::orange : AppColors::sky});
          },
          2},
         {"Phone", [](const Row& r) { return cellText(text(r, "phone")); }, 2},
         {"Email", [](const Row& r) { return cellText(text(r, "email")); }, 3},
         {"Balance", [this](const Row& r) { return balanceCell(r.value("id", std::string())); }, 3, true}},
        {}, [this](const Row& r) { _screens.go("/contacts/" + text(r, "id")); });
    _table->setFitToRows(true);
    column->addWidget(_table);
    _body = new QVBoxLayout;
    column->addLayout(_body);
    column->addStretch(1);

    AppLists& lists = _screens.app.lists();
    const auto follow = [this](const auto&) { refresh(); };
    _contactsSubscription = lists.contacts().subscribe(follow);
    _balancesSubscription = lists.contactBalances().subscribe(follow);
    // Lists another screen already holds answer only at their next load: show what they hold now.
    refresh();
}

QWidget* ContactsScreen::filterRow() {
    auto* row = new FilterRow(kindChips(), "Search name, email, phone", [this](const QString& search) {
        _searchText = search;
        refresh();
    });
    _search = row->searchField();
    return row;
}

QWidget* ContactsScreen::kindChips() {
    auto* kinds = new QWidget;
    QHBoxLayout* kindRow = bareRow(kinds, 4);
    auto* group = new QButtonGroup(kinds);
    const std::pair<const char*, const char*> choices[] = {
        {"all", "All"}, {"customer", "Customers"}, {"supplier", "Suppliers"}};
    for (const auto& [value, label] : choices) {
        auto* button = new QPushButton(label);
        button->setProperty("kind", "chip");
        button->setCheckable(true);
        button->setChecked(_kind == value);
        group->addButton(button);
        kindRow->addWidget(button);
        const QString kind = value;
        _kindButtons[kind] = button;
        connect(button, &QPushButton::clicked, this, [this, kind] { setKind(kind); });
    }
    return kinds;
}

QAbstractButton* ContactsScreen::kindButton(const QString& kind) const {
    const auto found = _kindButtons.find(kind);
    return found == _kindButtons.end() ? nullptr : found->second;
}

void ContactsScreen::setKind(const QString& kind) {
    _kind = kind;
    refresh();
}

Cell ContactsScreen::balanceCell(const std::string& contactId) const {
    const auto& balances = _screens.app.lists().contactBalances().value().data;
    const Money balance = balances && balances->contains(contactId) ? balances->at(contactId) : Money();
    if (balance.isZero())
        return cellText("-", {.color = AppColors::slate, .right = true});
    const QString amount = QString::fromStdString(_screens.app.currencyFormat().format(balance.abs()));
    if (balance.isNegative())
        return cellText(amount + " you owe", {.bold = true, .color = AppColors::orange, .right = true});
    return cellText(amount + " owed to you", {.bold = true, .color = AppColors::green, .right = true});
}

void ContactsScreen::refresh() {
    dropLater(_state);
    dropLater(_empty);
    const AsyncValue<Rows>& contacts = _screens.app.lists().contacts().value();
    const Rows all = contacts.data.value_or(Rows());
    const Rows shown = ContactFilter(_kind, _searchText).apply(all);
    _table->setRows(shown);
    _table->setVisible(!shown.empty());
    if (contacts.isLoading()) {
        _state = loadingIndicator();
    } else if (contacts.error) {
        _state = errorStateBanner(QString::fromStdString(contacts.errorText));
    } else if (shown.empty() && all.empty()) {
        auto* first = actionButton("Add a contact", "add");
        connect(first, &QPushButton::clicked, this, [this] { addContact(); });
        _empty = new EmptyState("people", "No contacts yet", "Add your first customer or supplier to start invoicing.",
                                first);
    } else if (shown.empty()) {
        _empty = new EmptyState("people", "No contacts match");
    }
    if (_state)
        _body->addWidget(_state);
    if (_empty)
        _body->addWidget(_empty);
}

// The dialog runs the after-write step itself; the list follows through the data version.
QCoro::Task<> ContactsScreen::addContact() {
    co_await showContactDialog(this, _screens);
}
