/*
 * Fills a scrolling table with supplier payments read from the local store and lets a row's
 * payment be cancelled. The first page comes through a provider whose results restart the table,
 * while later pages are read directly by the table from the last row it holds. Both use the same
 * query, so they share direction and search text. A cancellation goes through the documents
 * service and, once it succeeds, is followed by afterWrite().
 */
#include "features/sales/presentation/supplier_payments_table.h"

#include "core/providers/app_context.h"
#include "core/utils/json_fields.h"
#include "features/sales/data/document_detail.h"
#include "features/sales/data/document_list_query.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/paged_table.h"
#include "shared/widgets/toast_area.h"

#include <QPointer>
#include <QPushButton>

namespace {

QString textOf(const Row& row, const char* key) { return QString::fromStdString(JsonFields::textOrEmpty(row, key)); }

} // namespace

// The loader asks table() for the page size, so it must not run before place() has been called;
// the subscription therefore comes last.
SupplierPaymentsTable::SupplierPaymentsTable(ScreenContext& screens, QString search, QWidget* parent)
    : PagedListPane(screens, std::move(search), parent),
      _firstPage([this] { return page(nullptr, table()->pageSize()); }) {
    // With no rows read yet the next page starts from the top; otherwise the last row read marks
    // where it continues.
    place(new PagedTable<Row>(
              columns(),
              [this](const Rows& read, int count) { return page(read.empty() ? nullptr : &read.back(), count); },
              {},
              new EmptyState("outbox", "No supplier payments yet", "Click \"Pay a supplier\" when you settle a bill.")),
          [this] { _firstPage.reload(); });
    _subscription = _firstPage.subscribe([this](const AsyncValue<Rows>& value) {
        showRead(value, [this](const Rows& firstPage) { table()->restart(firstPage); });
    });
}

// The id is taken by value because the coroutine outlives the click that started it, and a
// reference could dangle across the dialog.
QCoro::Task<void> SupplierPaymentsTable::cancelPayment(std::string paymentId) {
    QPointer<SupplierPaymentsTable> self(this);
    auto asking = confirmDialog(this, "Cancel payment", "The payment is reversed and the bills it paid become unpaid again.",
                                "Cancel this payment?", true);
    const bool confirmed = co_await std::move(asking);
    // The table may be destroyed while the dialog is open, so `self` is tested before a member is
    // used again.
    if (!confirmed || !self)
        co_return;
    // Fetched before the service call is awaited, since afterwards the table may be gone; the
    // local reference lets afterWrite() run even then.
    AppContext& app = screens().app;
    const auto services = app.services();
    try {
        auto voiding = services->documents.voidPayment(std::move(paymentId));
        co_await std::move(voiding);
    } catch (...) {
        // A failed void ends here without afterWrite(); if the table has gone, the message is
        // dropped.
        if (self)
            toast(self, cleanError(std::current_exception()), true);
        co_return;
    }
    app.afterWrite();
}

Rows SupplierPaymentsTable::page(const Row* last, int count) {
    return DocumentListQuery::payments(screens().app.localStore(), "out", search(), last, count);
}

std::vector<Col<Row>> SupplierPaymentsTable::columns() {
    std::vector<Col<Row>> columns;
    columns.push_back({"Date", [](const Row& row) { return cellText(fmtDate(textOf(row, "payment_date"))); }, 2});
    columns.push_back({"Supplier",
                       [](const Row& row) {
                           // A payment without a contact name shows "-", where textOf() would
                           // leave the cell blank.
                           const auto name = JsonFields::text(row, "contact_name");
                           return cellText(name ? QString::fromStdString(*name) : "-", {.bold = true});
                       },
                       4});
    columns.push_back({"Method",
                       [](const Row& row) {
                           return cellText(QString::fromStdString(
                               DocDetail::methodLabel(JsonFields::textOrEmpty(row, "method"))));
                       },
                       3});
    columns.push_back({"Reference", [](const Row& row) { return cellText(textOf(row, "reference")); }, 3});
    columns.push_back({"Amount",
                       [this](const Row& row) {
                           return cellText(
                               QString::fromStdString(format().formatString(JsonFields::textOrEmpty(row, "amount"))),
                               {.bold = true, .right = true});
                       },
                       2, true});
    columns.push_back({"",
                       [this](const Row& row) {
                           // Copied out of the row, because the click comes after this call has
                           // returned.
                           const std::string id = JsonFields::textOrEmpty(row, "id");
                           return cellWidget(
                               [this, id] {
                                   auto* cancel = new QPushButton("Cancel");
                                   cancel->setProperty("kind", "text");
                                   cancel->setProperty("danger", true);
                                   // The theme colours only filled danger buttons.
                                   cancel->setStyleSheet(
                                       QString("QPushButton { color: %1; }").arg(AppColors::red.name()));
                                   // The returned task is dropped: a QCoro task runs on without
                                   // its handle, and cancelPayment() reports a failed void itself.
                                   connect(cancel, &QPushButton::clicked, this, [this, id] { cancelPayment(id); });
                                   return cancel;
                               },
                               true);
                       },
                       2, true});
    return columns;
}
