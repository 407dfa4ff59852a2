#pragma once

#include "core/data_providers/list_provider.h"
#include "core/database/row.h"
#include "core/money/money.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <map>
#include <string>

template <typename Row> class PagedTable;
class QAbstractButton;
class QVBoxLayout;
class SearchField;
struct Cell;
struct ScreenContext;

// The customers and suppliers of the business with what each owes or is owed, filtered
// by kind and by a search over name, e-mail and phone. The table reads a page of them,
// with their balances, at a time as it is scrolled.
class ContactsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ContactsScreen(ScreenContext& screens, QWidget* parent = nullptr);

    PagedTable<Row>* table() const { return _table; }
    SearchField* searchField() const { return _search; }
    // The "All", "Customers" and "Suppliers" choice, by its value.
    QAbstractButton* kindButton(const QString& kind) const;
    // What stands in place of the table when no row is shown; none otherwise.
    QWidget* emptyElement() const { return _empty; }
    // The Balance cell of a contact among the rows read, as the list shows it.
    Cell balanceCell(const std::string& contactId) const;

private:
    QWidget* filterRow();
    QWidget* kindChips();
    void setKind(const QString& kind);
    Cell balanceCell(const Row& contact) const;
    void refilter();
    void showState();
    QCoro::Task<> addContact();

    ScreenContext& _screens;
    QString _kind = "all";
    QString _searchText;

    QVBoxLayout* _body;
    SearchField* _search = nullptr;
    std::map<QString, QAbstractButton*> _kindButtons;
    PagedTable<Row>* _table;
    QPointer<QWidget> _state;
    QPointer<QWidget> _empty;

    // Whether the business has any contact, read again as the books change.
    ListProvider<bool> _any;
    ListProvider<bool>::Subscription _anySubscription;
};
