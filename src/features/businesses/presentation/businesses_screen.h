#pragma once

#include "core/database/business_entry.h"
#include "core/database/storage_mode.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class ActionCard;
class BusinessEntryCard;
class ErrorBanner;
class InfoBanner;
class Spinner;
struct ScreenContext;

// The "My businesses" page: every business of the registry with the ways to open or
// remove it, the ways to add one, the membership refresh and the test company.
class BusinessesScreen : public QWidget {
    Q_OBJECT
public:
    // Fills a new database file with the demonstration business.
    using Populate = std::function<QCoro::Task<void>(std::string path)>;

    // Without `populate` the test company is made by TestCompany::populate.
    explicit BusinessesScreen(ScreenContext& screens, Populate populate = {}, QWidget* parent = nullptr);

    bool isBusy() const { return _busy; }
    const std::optional<QString>& error() const { return _error; }
    const std::optional<QString>& info() const { return _info; }
    QList<BusinessEntryCard*> entryCards() const;
    // The action card with that title, if shown.
    ActionCard* actionCard(const QString& title) const;

    QCoro::Task<> refreshMemberships();
    QCoro::Task<> createTestCompany();
    QCoro::Task<> remove(BusinessEntry entry);

private:
    void rebuild();
    QWidget* content();
    QList<QWidget*> actionCards(bool signedInOnline);
    ActionCard* testCard(bool present);
    void setBusy(bool busy);
    void showMessages();
    QCoro::Task<> run(std::function<QCoro::Task<>()> action);
    QCoro::Task<> open(std::string entryId);
    QCoro::Task<> startNew(StorageMode mode);
    QCoro::Task<> populateTestCompany();
    QCoro::Task<bool> confirmUnsent(BusinessEntry entry);

    ScreenContext& _screens;
    Populate _populate;
    Spinner* _spinner;
    ErrorBanner* _errorBanner;
    InfoBanner* _infoBanner;
    QWidget* _holder;
    QWidget* _content = nullptr;
    bool _busy = false;
    std::optional<QString> _error;
    std::optional<QString> _info;
};
