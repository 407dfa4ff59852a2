/*
 * Registers the accounting pictures with the tour. Each has a name and a route in the test
 * company; a staged one also has a function that works the opened page. The stages find buttons by
 * their text and accounts by their code, so a change to a label or to the test company's chart of
 * accounts must be followed here.
 */
#include "tour/accounting_views.h"

#include "features/accounting/presentation/journal_entry_form.h"
#include "features/accounting/presentation/ledger_section.h"
#include "shared/widgets/app_field.h"
#include "tour/screenshot_tour.h"
#include "tour/tour_world.h"

#include <QApplication>

namespace {

using Books = TourWorld::Books;

std::string idOf(const Rows& accounts, const std::string& code) {
    for (const Row& account : accounts)
        if (account.value("code", "") == code)
            return account.value("id", "");
    // An unknown code gives an empty id, which journalEntry hands on to chooseAccount as it is.
    return {};
}

// Opens the manual entry dialog with rent paid from the bank, credited with `credit`.
ScreenshotTour::Stage journalEntry(QString credit) {
    // The amount is captured by value, since the stage runs after this function has returned.
    return [credit](QWidget* page) {
        clickButton(page, "New journal entry");
        settle();
        // The form is looked for under every top-level widget rather than under the page, and the
        // first one found is used. Without one the stage ends and leaves the screen as it is.
        JournalEntryForm* form = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (!form)
                form = top->findChild<JournalEntryForm*>();
        if (!form)
            return;
        form->chooseAccount(0, idOf(form->accounts(), "6100"));
        form->chooseAccount(1, idOf(form->accounts(), "1010"));
        // Typed as the user would, so the totals follow.
        form->descriptionField()->lineEdit()->insert("Rent for December");
        form->debitField(0)->lineEdit()->insert("4500.00");
        form->creditField(1)->lineEdit()->insert(credit);
        settle();
    };
}

void chooseBankLedger(QWidget* page) {
    auto* ledger = page->findChild<LedgerSection*>();
    if (!ledger)
        return;
    // The picker's options pair a label with an id. The label starts with the account's code, but
    // the section is told the id.
    for (const auto& [label, id] : ledger->picker()->options())
        if (label.startsWith("1010"))
            ledger->chooseAccount(id);
    settle(300);
}

} // namespace

void addAccountingViews(ScreenshotTour& tour) {
    tour.add("accounting-chart", TourWorld::at(Books::testCompany, "/accounting"));
    tour.add("accounting-journal", TourWorld::at(Books::testCompany, "/accounting?tab=journal"));
    tour.addStaged("accounting-ledger", TourWorld::at(Books::testCompany, "/accounting?tab=ledger"), chooseBankLedger);
    // The same route as the view above without its stage, so the tour chooses no account here.
    tour.add("accounting-ledger-empty", TourWorld::at(Books::testCompany, "/accounting?tab=ledger"));
    tour.add("accounting-cash", TourWorld::at(Books::testCompany, "/accounting?tab=cash"));
    tour.add("accounting-arap", TourWorld::at(Books::testCompany, "/accounting?tab=arap"));
    tour.addStaged("accounting-entry-balanced", TourWorld::at(Books::testCompany, "/accounting?tab=journal"),
                   journalEntry("4500.00"));
    // The debit stays 4500.00, so a credit of 4000.00 leaves the entry 500.00 out of balance.
    tour.addStaged("accounting-entry-out", TourWorld::at(Books::testCompany, "/accounting?tab=journal"),
                   journalEntry("4000.00"));
    tour.addStaged("accounting-expense", TourWorld::at(Books::testCompany, "/accounting"),
                   [](QWidget* page) { clickButton(page, "Record an expense"); });
    tour.addStaged("accounting-income", TourWorld::at(Books::testCompany, "/accounting"), pressing("Other income"));
    tour.addStaged("accounting-add-account", TourWorld::at(Books::testCompany, "/accounting"),
                   pressing("Add an account"));
    tour.addStaged("accounting-new-budget", TourWorld::at(Books::testCompany, "/accounting?tab=budget"),
                   pressing("New budget"));
}
