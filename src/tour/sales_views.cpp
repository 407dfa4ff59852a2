#include "tour/sales_views.h"

#include "app/quillmere_app.h"
#include "features/contacts/presentation/contact_dialog.h"
#include "features/sales/presentation/documents_screen.h"
#include "features/sales/presentation/payment_form.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/search_picker.h"
#include "tour/screenshot_tour.h"
#include "tour/tour_world.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

using Books = TourWorld::Books;

template <typename T> T* openDialogChild() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (T* found = top->findChild<T*>())
            return found;
    return nullptr;
}

// The receipt dialog from the receipts tab, with the customer who owes the most
// documents chosen and an amount spread over them.
void receiveFromCustomer(QWidget* page) {
    auto* screen = page->findChild<DocumentsScreen*>();
    if (!screen)
        return;
    screen->newButton()->click();
    settle();
    auto* form = openDialogChild<PaymentForm>();
    if (!form)
        return;
    const auto& options = form->contactPicker()->options();
    for (int i = 0; i < static_cast<int>(options.size()); ++i)
        if (options[static_cast<std::size_t>(i)].first == "Millbank Hardware") {
            // Choosing from the list also puts the name in the box.
            form->contactPicker()->setSelected(options[static_cast<std::size_t>(i)].second);
            emit form->contactPicker()->chosen(i);
        }
    form->amountField()->lineEdit()->insert("12345678.90");
    settle(300);
    // Bring the spread over the open invoices into view.
    for (QWidget* up = form->parentWidget(); up; up = up->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            break;
        }
    settle(100);
}

// The same with more allocated than received, refused by a press of the save button.
void overAllocate(QWidget* page) {
    receiveFromCustomer(page);
    auto* form = openDialogChild<PaymentForm>();
    if (!form || form->allocationFields().empty())
        return;
    QLineEdit* share = form->allocationFields().front()->lineEdit();
    share->selectAll();
    share->insert("99000.00");
    if (auto* dialog = qobject_cast<FormDialog*>(form->window()))
        dialog->saveButton()->click();
    settle(200);
}

// The program of the picture being staged, kept by its preparation.
ScreenContext* stagedScreens = nullptr;

void keepScreens(QuillmereApp& app) { stagedScreens = &app.screens(); }

void addContact(QWidget* page) {
    auto* screen = page->findChild<DocumentsScreen*>();
    if (!screen || !stagedScreens)
        return;
    showContactDialog(screen, *stagedScreens, std::nullopt, QString("supplier"));
    settle(300);
}

} // namespace

void addSalesViews(ScreenshotTour& tour) {
    tour.add("sales-list", TourWorld::at(Books::testCompany, "/sales"));
    tour.add("sales-quotations", TourWorld::at(Books::testCompany, "/sales?tab=quotation"));
    tour.add("sales-purchases", TourWorld::at(Books::testCompany, "/purchases"));
    tour.add("sales-payments-made", TourWorld::at(Books::testCompany, "/purchases?tab=payment_out"));
    tour.addStaged("sales-payment-dialog", TourWorld::at(Books::testCompany, "/sales?tab=receipt"),
                   receiveFromCustomer);
    tour.addStaged("sales-payment-dialog-over", TourWorld::at(Books::testCompany, "/sales?tab=receipt"),
                   overAllocate);
    tour.addStaged("sales-contact-dialog", TourWorld::at(Books::testCompany, "/sales", keepScreens), addContact);
}
