/*
 * Checks how the accounting screen picks, replaces and feeds its sections. The route's tab chooses
 * the first section, a click on a tab chip builds a new one, and openLedger() switches to the
 * ledger with a given account. Since sections are replaced, the tests fetch section() again after
 * each switch and cast it to the type they expect. What must outlast a switch, such as the last
 * ledger account, is told apart from what must not, such as search text or a chosen period.
 */
#include "features/accounting/presentation/accounting_screen.h"

#include "features/accounting/presentation/bank_section.h"
#include "features/accounting/presentation/chart_section.h"
#include "features/accounting/presentation/journal_section.h"
#include "features/accounting/presentation/ledger_section.h"
#include "features/accounting/presentation/year_end_section.h"
#include "shared/widgets/range_bar.h"
#include "shared/widgets/search_field.h"
#include "ui/features/accounting/accounting_fixture.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace {

class AccountingScreenTest : public AccountingFixture {
protected:
    AccountingScreen* showScreen(std::optional<QString> tab = std::nullopt) {
        auto* screen = show(new AccountingScreen(screens(), std::move(tab)));
        settle();
        return screen;
    }

    // Collects every checked chip, not just the selected one, so that no highlighted tab, or two
    // at once, also shows up as a mismatch.
    static QStringList checkedTabs(AccountingScreen* screen) {
        QStringList ids;
        for (const SectionTab& tab : AccountingScreen::tabs())
            if (screen->sectionTabs()->chip(tab.id)->isChecked())
                ids.append(tab.id);
        return ids;
    }
};

TEST_F(AccountingScreenTest, RouteTabChoosesTheFirstSection) {
    openEmptyBusiness();
    struct Case {
        std::optional<QString> tab;
        const char* section;
        QStringList checked;
    };
    // No tab opens the chart. An unknown tab still shows a section, the year-end one, but leaves
    // every chip unchecked.
    const std::vector<Case> cases = {
        {std::nullopt, "ChartSection", {"chart"}},
        {"bank", "BankSection", {"bank"}},
        {"nonsense", "YearEndSection", {}},
    };
    for (const Case& c : cases) {
        AccountingScreen* screen = showScreen(c.tab);
        EXPECT_STREQ(screen->section()->metaObject()->className(), c.section) << c.tab.value_or("none").toStdString();
        EXPECT_EQ(checkedTabs(screen), c.checked);
    }
}

TEST_F(AccountingScreenTest, AChosenSectionStartsFresh) {
    openEmptyBusiness();
    AccountingScreen* screen = showScreen("journal");
    auto* journal = qobject_cast<JournalSection*>(screen->section());
    ASSERT_NE(journal, nullptr);
    // Leaves text behind in the search field, so a reused journal section would be noticed when
    // the tab is opened again.
    QTest::keyClicks(journal->searchField()->lineEdit(), "je-");

    click(screen->sectionTabs()->chip("chart"));
    EXPECT_TRUE(qobject_cast<ChartSection*>(screen->section()));
    click(screen->sectionTabs()->chip("journal"));
    settle();
    auto* again = qobject_cast<JournalSection*>(screen->section());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->searchField()->lineEdit()->text().isEmpty());
}

// A section built while the one it replaces still watches the same lists shows them too.
TEST_F(AccountingScreenTest, ChoosingTheShownTabAgainDrawsItWithoutWaiting) {
    openEmptyBusiness();
    // Goes through every tab, as each section has its own lists to load.
    for (const SectionTab& tab : AccountingScreen::tabs()) {
        AccountingScreen* screen = showScreen(tab.id);
        click(screen->sectionTabs()->chip(tab.id));
        settle();
        const auto bars = screen->section()->findChildren<QProgressBar*>();
        // A progress bar may exist as long as it is hidden. A section without one passes as well,
        // since none_of is true for an empty list.
        EXPECT_TRUE(std::none_of(bars.begin(), bars.end(), [](QProgressBar* bar) { return bar->isVisible(); }))
            << tab.id.toStdString();
    }
}

// The chart hands an account to the ledger; another account starts the period afresh.
TEST_F(AccountingScreenTest, LedgerOpensWithTheChartsAccountAndADefaultPeriod) {
    openEmptyBusiness();
    AccountingScreen* screen = showScreen();
    screen->openLedger(accountId("1010"));
    settle();
    auto* ledger = qobject_cast<LedgerSection*>(screen->section());
    ASSERT_NE(ledger, nullptr);
    EXPECT_EQ(screen->sectionTabs()->selectedId(), "ledger");
    EXPECT_EQ(ledger->account(), accountId("1010"));
    // Fiscal year from April, today 16 Dec 2026.
    EXPECT_EQ(ledger->from(), QDate(2026, 4, 1));
    // The default period runs from the start of the fiscal year to today, not to the end of the
    // year.
    EXPECT_EQ(ledger->to(), QDate(2026, 12, 16));
    // A period unlike the default, so that one carried over to the next account would be caught by
    // the from() check below.
    ledger->setPeriod(QDate(2026, 6, 1), QDate(2026, 6, 30));

    click(screen->sectionTabs()->chip("chart"));
    screen->openLedger(accountId("4000"));
    settle();
    // Fetched again because choosing the chart replaced the earlier ledger section, so the old
    // pointer must not be used.
    ledger = qobject_cast<LedgerSection*>(screen->section());
    ASSERT_NE(ledger, nullptr);
    EXPECT_EQ(ledger->account(), accountId("4000"));
    EXPECT_EQ(ledger->from(), QDate(2026, 4, 1));

    // Back through the tabs: the last account opened from the chart.
    click(screen->sectionTabs()->chip("journal"));
    // The tab click passes no account, so 4000 can only come from what the screen remembers.
    click(screen->sectionTabs()->chip("ledger"));
    settle();
    EXPECT_EQ(qobject_cast<LedgerSection*>(screen->section())->account(), accountId("4000"));
}

} // namespace
