#pragma once

#include "shared/widgets/section_tabs.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QVBoxLayout;
struct ScreenContext;

// The accounting page: the quick income and expense actions, the eight section tabs
// and the chosen section, built anew each time it is shown so that it starts fresh.
class AccountingScreen : public QWidget {
    Q_OBJECT
public:
    // `tab` is the section shown first; none shows the chart of accounts.
    AccountingScreen(ScreenContext& screens, std::optional<QString> tab, QWidget* parent = nullptr);

    static const std::vector<SectionTab>& tabs();

    QString currentTab() const { return _tab; }
    SectionTabs* sectionTabs() const { return _tabs; }
    QWidget* section() const { return _section; }
    // Shows the general ledger of the account, as the chart's "Ledger" button does.
    void openLedger(const std::string& accountId);

private:
    void choose(const QString& id);
    void showSection();
    QWidget* buildSection();
    QCoro::Task<> quickEntry(bool income);

    ScreenContext& _screens;
    QString _tab;
    std::optional<std::string> _ledgerAccount;
    QWidget* _header;
    SectionTabs* _tabs;
    QVBoxLayout* _sectionArea;
    QWidget* _section = nullptr;
};
