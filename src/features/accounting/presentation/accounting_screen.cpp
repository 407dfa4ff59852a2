/*
 * Shows the accounting page: a header with two quick entry buttons, a row of tabs and one section
 * below them. The current tab id in _tab decides which section is built, and one section is kept
 * at a time. A tab click and a jump from the chart to an account's ledger both set _tab and then
 * call showSection, which replaces the old section with a new one. Sections therefore start afresh
 * at each change of tab.
 */
#include "features/accounting/presentation/accounting_screen.h"

#include "features/accounting/presentation/ar_ap_section.h"
#include "features/accounting/presentation/bank_section.h"
#include "features/accounting/presentation/budget_section.h"
#include "shared/widgets/button_accent.h"
#include "features/accounting/presentation/chart_section.h"
#include "features/accounting/presentation/journal_section.h"
#include "features/accounting/presentation/ledger_section.h"
#include "features/accounting/presentation/quick_entry_dialog.h"
#include "features/accounting/presentation/year_end_section.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/action_button.h"
#include "shared/widgets/page_header.h"
#include "shared/widgets/scrolling_page.h"
#include "shared/widgets/tab_order.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// Without a given tab the page opens on the chart of accounts. The tabs and the section area must
// exist before showSection, which uses both.
AccountingScreen::AccountingScreen(ScreenContext& screens, std::optional<QString> tab, QWidget* parent)
    : QWidget(parent), _screens(screens), _tab(tab.value_or("chart")) {
    QVBoxLayout* column = scrollingColumn(this, 16);
    auto* income = actionButton("Other income", {}, "outlined");
    auto* expense = actionButton("Record an expense", {}, "filled");
    setButtonAccent(expense, AppColors::orange);
    connect(income, &QPushButton::clicked, this, [this] { quickEntry(true); });
    connect(expense, &QPushButton::clicked, this, [this] { quickEntry(false); });
    _header = new PageHeader("Accounting", "Your books, kept properly in the background.", {income, expense});
    column->addWidget(_header);
    _tabs = new SectionTabs(tabs(), _tab, [this](const QString& id) { choose(id); });
    column->addWidget(_tabs);
    _sectionArea = new QVBoxLayout;
    _sectionArea->setContentsMargins(0, 0, 0, 0);
    column->addLayout(_sectionArea, 1);
    showSection();
}

const std::vector<SectionTab>& AccountingScreen::tabs() {
    // The middle text is the id that choose receives and buildSection compares, so a new tab needs
    // a branch there too.
    static const std::vector<SectionTab> all = {
        {"account_tree", "chart", "Chart of accounts"},
        {"menu_book", "journal", "Journal"},
        {"list", "ledger", "General ledger"},
        {"savings", "cash", "Cash book"},
        {"swap_horiz", "arap", "Owed to you / You owe"},
        {"account_balance", "bank", "Bank"},
        {"stacked_bar_chart", "budget", "Budgets"},
        {"event_available", "year", "Year-end"},
    };
    return all;
}

void AccountingScreen::openLedger(const std::string& accountId) {
    // Kept after the jump, so coming back to the ledger tab later opens the same account again.
    _ledgerAccount = accountId;
    _tab = "ledger";
    // The jump did not come from a click on the tabs, so they are told which one to mark.
    _tabs->setSelected(_tab);
    showSection();
}

void AccountingScreen::choose(const QString& id) {
    _tab = id;
    showSection();
}

// The old section may be the one whose button led here, so it goes once that returns.
void AccountingScreen::showSection() {
    if (_section) {
        // Deletion waits for the event loop; hiding keeps the old section from showing beside the
        // new one until then.
        _section->hide();
        _section->deleteLater();
    }
    _section = buildSection();
    _sectionArea->addWidget(_section);
    // Tab follows the page as drawn: a section built after the header still comes after it.
    keepTabOrderOf(this, {_header, _tabs, _section});
}

QWidget* AccountingScreen::buildSection() {
    // The chart gets a callback into openLedger, which replaces the chart itself while its own
    // code is still running.
    if (_tab == "chart")
        return new ChartSection(_screens, [this](const std::string& id) { openLedger(id); });
    if (_tab == "journal")
        return new JournalSection(_screens);
    if (_tab == "ledger")
        return new LedgerSection(_screens, false, _ledgerAccount);
    // The cash book is the ledger section with its flag set, and it ignores the account remembered
    // for the ledger tab.
    if (_tab == "cash")
        return new LedgerSection(_screens, true, std::nullopt);
    if (_tab == "arap")
        return new ArApSection(_screens);
    if (_tab == "bank")
        return new BankSection(_screens);
    if (_tab == "budget")
        return new BudgetSection(_screens);
    // Serves "year" and also any id not matched above, such as an unknown tab given to the
    // constructor.
    return new YearEndSection(_screens);
}

// The click handlers drop the returned task. A QCoro task starts at once and runs on without being
// held, so the dialog still completes.
QCoro::Task<> AccountingScreen::quickEntry(bool income) {
    co_await showQuickEntryDialog(this, _screens, income);
}
