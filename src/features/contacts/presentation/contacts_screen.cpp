/*
 * Lists contacts from two sources: `_any` says whether the business has a contact at all, and the
 * table reads pages for the current kind and search. A chip, a search, a data change or a switch
 * of business leads to refilter(), the first two directly and the others by reloading `_any`. It
 * restarts the table and then calls showState(), which decides between the table, a loading or
 * error notice and one of two empty messages. The table must be restarted before the state is
 * chosen, since the choice looks at its rows.
 */
#include "features/contacts/presentation/contacts_screen.h"

#include "core/providers/app_context.h"
#include "features/contacts/data/contact_list_query.h"
#include "features/contacts/domain/contact_type_label.h"
#include "features/contacts/presentation/contact_dialog.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/action_button.h"
#include "shared/widgets/async_state.h"
#include "shared/widgets/bare_box.h"
#include "shared/widgets/drop_later.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/filter_row.h"
#include "shared/widgets/page_header.h"
#include "shared/widgets/paged_table.h"
#include "shared/widgets/scrolling_page.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An absent key, a null or a value that is not a string reads as empty text, so optional columns
// give blank cells.
QString text(const Row& row, const char* key) {
    const auto found = row.find(key);
    return found != row.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                   : QString();
}

} // namespace

ContactsScreen::ContactsScreen(ScreenContext& screens, QWidget* parent)
    : QWidget(parent), _screens(screens),
      _any([&store = screens.app.localStore()] { return ContactListQuery::any(store); }) {
    QVBoxLayout* column = scrollingColumn(this, 16);
    auto* add = actionButton("Add contact", "add");
    connect(add, &QPushButton::clicked, this, [this] { addContact(); });
    column->addWidget(new PageHeader("Customers & suppliers",
                                     "Everyone you sell to or buy from, and what they owe.", {add}));
    column->addWidget(filterRow());

    _table = new PagedTable<Row>(
        {{"Name", [](const Row& r) { return cellText(text(r, "name"), {.bold = true}); }, 3},
         {"Type",
          [](const Row& r) {
              const QString type = text(r, "type");
              return cellChip({contactTypeLabel(type), type == "supplier" ? AppColors::orange : AppColors::sky});
          },
          2},
         {"Phone", [](const Row& r) { return cellText(text(r, "phone")); }, 2},
         {"Email", [](const Row& r) { return cellText(text(r, "email")); }, 3},
         {"Balance", [this](const Row& r) { return balanceCell(r); }, 3, true}},
        [this](const Rows& read, int count) {
            // The last row read tells the query where the next page begins; null asks for the
            // first page. Kind and search are read at each call, so after either changes the table
            // must restart, or pages of two different filters would mix.
            return ContactListQuery::contacts(_screens.app.localStore(), _kind, _searchText,
                                              read.empty() ? nullptr : &read.back(), count);
        },
        [this](const Row& r) { _screens.go("/contacts/" + text(r, "id")); });
    _table->setFitToRows(true);
    column->addWidget(_table);
    _body = new QVBoxLayout;
    column->addLayout(_body);
    column->addStretch(1);

    AppContext& app = _screens.app;
    // Neither signal touches the table directly. The reload reports back through the subscription
    // below, and refilter() then reads the rows again.
    connect(&app.dataVersion(), &DataVersion::changed, this, [this] { _any.reload(); });
    connect(&app, &AppContext::businessChanged, this, [this] { _any.reload(); });
    _anySubscription = _any.subscribe([this](const AsyncValue<bool>&) { refilter(); });
    // Puts up a first state at once, without relying on the subscription to have reported anything
    // yet.
    showState();
}

// Called from the constructor before the table exists, so nothing here may refilter while the row
// is being built; the search callback is only stored.
QWidget* ContactsScreen::filterRow() {
    auto* row = new FilterRow(kindChips(), "Search name, email, phone", [this](const QString& search) {
        _searchText = search;
        refilter();
    });
    _search = row->searchField();
    return row;
}

QWidget* ContactsScreen::kindChips() {
    auto* kinds = new QWidget;
    QHBoxLayout* kindRow = bareRow(kinds, 4);
    // A button group is exclusive by default, so checking one chip unchecks the others. It is
    // owned by the chips' widget and goes with it.
    auto* group = new QButtonGroup(kinds);
    const std::pair<const char*, const char*> choices[] = {
        {"all", "All"}, {"customer", "Customers"}, {"supplier", "Suppliers"}};
    for (const auto& [value, label] : choices) {
        auto* button = new QPushButton(label);
        button->setProperty("kind", "chip");
        button->setCheckable(true);
        // Checking a button from code does not emit clicked, so setKind() is not run here, before
        // the table has been created.
        button->setChecked(_kind == value);
        group->addButton(button);
        kindRow->addWidget(button);
        const QString kind = value;
        _kindButtons[kind] = button;
        // Listens to clicked and not to toggled, so the chip that gets unchecked does not set the
        // kind as well.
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
    refilter();
}

// Searches only the rows the table has read so far. An id that is not among them gets the cell of
// a zero balance, "-".
Cell ContactsScreen::balanceCell(const std::string& contactId) const {
    for (const Row& contact : _table->rows())
        if (text(contact, "id").toStdString() == contactId)
            return balanceCell(contact);
    return balanceCell(Row{{"balance", "0"}});
}

// The sign tells the direction: above zero the contact owes the business, below zero the business
// owes the contact. The sign is dropped before formatting because the words carry it, so -250
// reads as 250 in the business currency and "you owe". The row must have a balance, as a lookup in
// a const Row cannot add one.
Cell ContactsScreen::balanceCell(const Row& contact) const {
    const Money balance = Money::parse(contact["balance"]);
    if (balance.isZero())
        return cellText("-", {.color = AppColors::slate, .right = true});
    const QString amount = QString::fromStdString(_screens.app.currencyFormat().format(balance.abs()));
    if (balance.isNegative())
        return cellText(amount + " you owe", {.bold = true, .color = AppColors::orange, .right = true});
    return cellText(amount + " owed to you", {.bold = true, .color = AppColors::green, .right = true});
}

// The rows the kind and the search now leave, read from their first page.
void ContactsScreen::refilter() {
    // Tests that an answer has arrived, not that it is true. With no contacts left the table still
    // restarts and so drops its old rows.
    if (_any.value().data)
        _table->restart();
    showState();
}

// Clears the old notice and empty message, then builds at most one new widget. The order of the
// branches matters: the answer is only dereferenced after loading and error have been ruled out.
void ContactsScreen::showState() {
    dropLater(_state);
    dropLater(_empty);
    const AsyncValue<bool>& any = _any.value();
    const bool shown = any.data && !_table->rows().empty();
    _table->setVisible(shown);
    if (any.isLoading()) {
        _state = loadingIndicator();
    } else if (any.error) {
        _state = errorStateBanner(QString::fromStdString(any.errorText));
    } else if (!*any.data) {
        auto* first = actionButton("Add a contact", "add");
        connect(first, &QPushButton::clicked, this, [this] { addContact(); });
        _empty = new EmptyState("people", "No contacts yet", "Add your first customer or supplier to start invoicing.",
                                first);
    } else if (!shown) {
        // Contacts exist here but the table has no rows, so this message offers no button to add a
        // first one.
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
