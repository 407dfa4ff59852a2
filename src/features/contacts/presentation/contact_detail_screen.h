#pragma once

#include "core/money/money.h"
#include "core/data_providers/list_provider.h"
#include "core/database/row.h"
#include "core/services/ledger_report.h"

#include <QCoroTask>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <map>
#include <optional>
#include <string>

class InfoTile;
class QPushButton;
class QVBoxLayout;
struct ScreenContext;

// One customer or supplier: the balance and contact details, the actions that start
// documents and payments for it, its latest documents and its account statement.
class ContactDetailScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int documentLimit = 100;

    ContactDetailScreen(ScreenContext& screens, QString id, QWidget* parent = nullptr);

    // What the page shows now; rebuilt whenever its data changes.
    QWidget* content() const { return _content; }
    QList<InfoTile*> tiles() const;
    // The action buttons by their text, in order.
    QList<QPushButton*> actions() const;
    QPushButton* action(const QString& text) const;

private:
    std::optional<Row> loadContact();
    Rows loadDocuments();
    std::optional<LedgerReport> loadStatement();
    void rebuild();
    QWidget* page(const Row& contact);
    QWidget* headerRow(const Row& contact);
    QWidget* tileRow(const Row& contact);
    QWidget* actionRow(const Row& contact);
    QWidget* documents();
    QWidget* statement(const Row& contact);
    Money balance() const;
    QCoro::Task<> edit(Row contact);
    QCoro::Task<> pay(bool receive);

    ScreenContext& _screens;
    std::string _id;
    QVBoxLayout* _column;
    QPointer<QWidget> _content;
    QWidget* _actions = nullptr;
    QPointer<QPushButton> _edit;

    ListProvider<std::optional<Row>> _contact;
    ListProvider<Rows> _documents;
    ListProvider<std::optional<LedgerReport>> _statement;
    std::map<std::string, Money> _balances;
    ListProvider<std::optional<Row>>::Subscription _contactSubscription;
    ListProvider<Rows>::Subscription _documentsSubscription;
    ListProvider<std::optional<LedgerReport>>::Subscription _statementSubscription;
    ListProvider<std::map<std::string, Money>>::Subscription _balancesSubscription;
};
