/*
 * Registers pictures of the products page, each built as a fresh window over the test company. The
 * stages find the products screen inside that window, bring it to the wanted tab or dialog, and
 * settle after each step because the next one reads what the last one loaded. A stage that finds
 * no screen or no rows returns quietly, and the page is then pictured as it stands.
 */
#include "tour/stock_views.h"

#include "features/products/presentation/count_form.h"
#include "features/products/presentation/products_screen.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/paged_table.h"
#include "tour/screenshot_tour.h"
#include "tour/tour_world.h"

#include <QApplication>

namespace {

using Books = TourWorld::Books;

ProductsScreen* screenIn(QWidget* page) {
    return page->findChild<ProductsScreen*>();
}

void showStockTab(QWidget* page) {
    if (ProductsScreen* screen = screenIn(page))
        screen->setTab("stock");
    settle();
}

// Edits the first tracked product, whose movements lock its kind, tracking and cost.
void editProduct(QWidget* page) {
    ProductsScreen* screen = screenIn(page);
    // `front()` on an empty list is undefined, so the rows are checked first.
    if (!screen || screen->itemsTable()->rows().empty())
        return;
    screen->openItem(screen->itemsTable()->rows().front());
    settle();
}

// Counts fewer of the first product than the books hold, so the loss banner shows.
void countProduct(QWidget* page) {
    ProductsScreen* screen = screenIn(page);
    if (!screen)
        return;
    screen->setTab("stock");
    // The stock rows are read just below, so the tab gets time to fill before its first row is
    // taken.
    settle();
    if (screen->stockTable()->rows().empty())
        return;
    screen->countStock(screen->stockTable()->rows().front());
    settle();
    // The form sits in a window of its own, not under `page`, so each top-level window is searched
    // for it.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* form = top->findChild<CountForm*>()) {
            // Selecting first makes the insert replace the text: a field holding "50" becomes
            // "20", not "5020".
            form->countedField()->lineEdit()->selectAll();
            form->countedField()->lineEdit()->insert("20");
        }
    settle();
}

} // namespace

void addStockViews(ScreenshotTour& tour) {
    tour.add("products-items", TourWorld::at(Books::testCompany, "/products"));
    tour.addStaged("products-stock", TourWorld::at(Books::testCompany, "/products"), showStockTab);
    tour.addStaged("products-item-dialog", TourWorld::at(Books::testCompany, "/products"), editProduct);
    tour.addStaged("products-new-item", TourWorld::at(Books::testCompany, "/products"),
                   [](QWidget* page) {
                       if (ProductsScreen* screen = screenIn(page))
                           screen->openItem(std::nullopt);
                       settle();
                   });
    tour.addStaged("products-count-dialog", TourWorld::at(Books::testCompany, "/products"), countProduct);
}
