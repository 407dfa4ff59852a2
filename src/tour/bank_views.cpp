/*
 * Registers pictures of three tabs of the accounting route: bank, budget and year. The staged ones
 * open the same route as a plain one and then press a button, found by its text, to reach a state
 * that no route here leads to.
 */
#include "tour/bank_views.h"

#include "features/accounting/presentation/bank_section.h"
#include "features/accounting/presentation/budget_section.h"
#include "features/accounting/presentation/reconcile_panel.h"
#include "shared/widgets/app_field.h"
#include "tour/screenshot_tour.h"
#include "tour/tour_world.h"

#include <QLineEdit>

namespace {

using Books = TourWorld::Books;

// Opens the first account's reconciliation with a statement balance typed in.
void reconcile(QWidget* page) {
    // The press comes first and settle() gives the panel time to appear, because the search below
    // looks just once. If no panel is found, nothing is typed.
    clickButton(page, "Reconcile");
    settle();
    // setText() replaces the field's text and emits textChanged, not textEdited.
    if (auto* panel = page->findChild<ReconcilePanel*>())
        panel->statementBalance()->lineEdit()->setText("25000.00");
}

} // namespace

void addBankViews(ScreenshotTour& tour) {
    tour.add("bank-section", TourWorld::at(Books::testCompany, "/accounting?tab=bank"));
    tour.addStaged("bank-reconcile", TourWorld::at(Books::testCompany, "/accounting?tab=bank"), reconcile);
    tour.addStaged("bank-add-account", TourWorld::at(Books::testCompany, "/accounting?tab=bank"),
                   [](QWidget* page) { clickButton(page, "Add a bank account"); });
    tour.add("bank-budget-grid", TourWorld::at(Books::testCompany, "/accounting?tab=budget"));
    tour.addStaged("bank-budget-compare", TourWorld::at(Books::testCompany, "/accounting?tab=budget"),
                   [](QWidget* page) { clickButton(page, "Compare with actual"); });
    tour.add("bank-year-end", TourWorld::at(Books::testCompany, "/accounting?tab=year"));
}
