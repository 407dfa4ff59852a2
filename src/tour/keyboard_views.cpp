#include "tour/keyboard_views.h"

#include "shared/widgets/app_card.h"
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

// The table reached by Tab, then two rows down with the arrow.
void focusThirdRow(QWidget* window) {
    for (TableRowsView* rows : window->findChildren<TableRowsView*>())
        if (rows->isVisible() && rows->model()->rowCount() > 2) {
            focusByTab(window, rows);
            pressDown(rows);
            pressDown(rows);
            settle();
            return;
        }
}

} // namespace

void addKeyboardViews(ScreenshotTour& tour) {
    tour.addStaged("keyboard-focused-card", TourWorld::at(Books::testCompany, "/settings/businesses"),
                   focusSecondCard);
    tour.addStaged("keyboard-focused-row", TourWorld::at(Books::testCompany, "/sales"), focusThirdRow);
}
