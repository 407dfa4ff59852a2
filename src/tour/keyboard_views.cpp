#include "tour/keyboard_views.h"

#include "shared/widgets/app_card.h"
#include "shared/widgets/bring_into_view.h"
#include "shared/widgets/stacked_block.h"
#include "shared/widgets/table_rows_view.h"
#include "tour/screenshot_tour.h"
#include "tour/tour_world.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

using Books = TourWorld::Books;

void pressDown(QWidget* target) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// Focus as Tab gives it, in the window the picture is taken of.
void focusByTab(QWidget* window, QWidget* target) {
    QApplication::setActiveWindow(window);
    target->setFocus(Qt::TabFocusReason);
    settle();
}

void focusSecondCard(QWidget* window) {
    int tappable = 0;
    for (AppCard* card : window->findChildren<AppCard*>())
        if (card->isVisible() && card->focusPolicy() != Qt::NoFocus && ++tappable == 2) {
            focusByTab(window, card);
            return;
        }
}

// The table reached by Tab, then two rows down with the arrow; where the table shows
// its rows as cards, the third card reached by Tab.
void focusThirdRow(QWidget* window) {
    for (TableRowsView* rows : window->findChildren<TableRowsView*>())
        if (rows->isVisible() && rows->model()->rowCount() > 2) {
            focusByTab(window, rows);
            pressDown(rows);
            pressDown(rows);
            settle();
            return;
        }
    int cards = 0;
    for (StackedBlock* card : window->findChildren<StackedBlock*>())
        if (card->isVisible() && card->isTappable() && ++cards == 3) {
            bringIntoView(card); // as Tab would, moving through the page
            focusByTab(window, card);
            return;
        }
}

} // namespace

void addKeyboardViews(ScreenshotTour& tour) {
    tour.addStaged("keyboard-focused-card", TourWorld::at(Books::testCompany, "/settings/businesses"),
                   focusSecondCard);
    tour.addStaged("keyboard-focused-row", TourWorld::at(Books::testCompany, "/sales"), focusThirdRow);
}
