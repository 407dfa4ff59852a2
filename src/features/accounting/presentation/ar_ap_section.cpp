/*
 * Stacks two aging tables, customers above suppliers, each under a heading with the button that
 * records a payment in that direction. Both buttons lead to the same payment dialog and differ in
 * the flag they pass. The tables load and refresh themselves, so nothing is handed to them after a
 * payment.
 */
#include "features/accounting/presentation/ar_ap_section.h"

#include "features/accounting/presentation/aging_table.h"
#include "shared/widgets/button_accent.h"
#include "features/sales/presentation/payment_dialog.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/action_button.h"
#include "shared/widgets/stack_on_phone.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ArApSection::ArApSection(ScreenContext& screens, QWidget* parent) : QWidget(parent), _screens(screens) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* receive = actionButton("Receive payment", {}, "filled");
    connect(receive, &QPushButton::clicked, this, [this] { recordPayment(true); });
    auto* pay = actionButton("Pay a supplier", {}, "filled");
    setButtonAccent(pay, AppColors::orange);
    connect(pay, &QPushButton::clicked, this, [this] { recordPayment(false); });

    column->addWidget(heading("Customers who owe you", receive));
    // Created without a parent; adding it to the column makes this section its owner.
    _customers = new AgingTable(screens, true);
    column->addWidget(_customers);
    column->addSpacing(12);
    column->addWidget(heading("Suppliers you owe", pay));
    _suppliers = new AgingTable(screens, false);
    column->addWidget(_suppliers);
    // Takes up the spare height, so the tables stay at the top of a tall page.
    column->addStretch(1);
}

// The title takes the stretch, which pushes the button to the far edge. The caller must add the
// returned row to a layout, as it has no parent yet.
QWidget* ArApSection::heading(const QString& title, QWidget* action) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(styledLabel(title, TextStyle::titleMedium), 1);
    layout->addWidget(action);
    stackOnPhone(layout, row);
    return row;
}

// The payment dialog runs the after-write step itself, so both tables reload.
QCoro::Task<> ArApSection::recordPayment(bool receive) { co_await showPaymentDialog(this, _screens, receive); }
