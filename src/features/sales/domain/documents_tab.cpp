/*
 * Holds the fixed tabs of the sales and purchases lists and finds one by its key. Both lists are
 * built once, on the first call, and never change, so the references handed out stay valid while
 * the program runs.
 */
#include "features/sales/domain/documents_tab.h"

#include <algorithm>

const std::vector<DocumentsTab>& DocumentsTab::of(bool purchases) {
    static const std::vector<DocumentsTab> sales = {
        {"invoice", "Invoices", "receipt_long", "New invoice"},
        {"quotation", "Quotations", "request_quote", "New quotation"},
        {"receipt", "Receipts", "payments", "Receive payment"},
        {"credit_note", "Credit notes", "undo", "New credit note"},
        {"debit_note", "Debit notes", "add_card", "New debit note"},
    };
    static const std::vector<DocumentsTab> bought = {
        {"bill", "Supplier bills", "shopping_cart", "New bill"},
        {"payment_out", "Payments made", "outbox", "Pay a supplier"},
    };
    return purchases ? bought : sales;
}

const DocumentsTab& DocumentsTab::select(bool purchases, const QString& key) {
    const auto& tabs = of(purchases);
    const auto found = std::find_if(tabs.begin(), tabs.end(), [&](const DocumentsTab& tab) { return tab.key == key; });
    // Asking for "invoice" among the purchases tabs finds nothing and gives "bill", the first
    // there. front() relies on neither list being empty.
    return found == tabs.end() ? tabs.front() : *found;
}

bool DocumentsTab::isOpenType() const { return key == "invoice" || key == "bill" || key == "debit_note"; }
