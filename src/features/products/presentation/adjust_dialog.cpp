/*
 * Runs the stock count dialog for one item: the form collects the count, date and reason, and the
 * save action passes them to the stock service. The after-write step follows only when the dialog
 * reports a save.
 */
#include "features/products/presentation/adjust_dialog.h"

#include "core/accounting/stock_exception.h"
#include "core/providers/app_context.h"
#include "features/payroll/domain/qt_dates.h"
#include "features/products/presentation/count_form.h"
#include "shared/screen_context.h"
#include "shared/widgets/form_dialog.h"

#include <QPointer>

QCoro::Task<bool> showAdjustDialog(QWidget* parent, ScreenContext& screens, StockLevel level) {
    AppContext& app = screens.app;
    // The title and the id are taken before `level` is moved into the form below.
    const QString title = "Stock count: " + QString::fromStdString(level.item.value("name", std::string()));
    const std::string itemId = level.id();
    QPointer<CountForm> form = new CountForm(std::move(level), app.currencyFormat(), screens.clock);
    SaveAction save = [form, &app, itemId]() -> QCoro::Task<void> {
        if (!form)
            co_return;
        const Qty difference = app.stockService().countAdjustment(
            itemId, form->counted(), qt_dates::toDate(form->date()), form->reason());
        // A count of 12 against 12 in the books gives no difference, so the save ends in an
        // exception instead of completing normally.
        if (difference == Qty())
            throw StockException("The count matches what the books say. Nothing to change.");
        co_return;
    };
    FormDialogOptions options{.form = form->form(), .saveLabel = "Save count"};
    auto dialog = showFormDialog(parent, title, form, std::move(save), std::move(options));
    const bool saved = co_await std::move(dialog);
    if (saved)
        app.afterWrite();
    co_return saved;
}
