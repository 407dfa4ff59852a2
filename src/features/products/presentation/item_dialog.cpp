/*
 * Opens the item form in a dialog and stores the result, as a new item with its opening stock or
 * as an edit of an existing one. The save action runs from the dialog while this coroutine is
 * suspended, and the after-write step follows only when the dialog reports a save.
 */
#include "features/products/presentation/item_dialog.h"

#include "core/providers/app_context.h"
#include "core/utils/clock.h"
#include "features/products/presentation/item_form.h"
#include "shared/screen_context.h"
#include "shared/widgets/form_dialog.h"

#include <QPointer>

namespace {

QString titleOf(const std::optional<Row>& existing) {
    if (!existing)
        return "Add a product or service";
    return "Edit " + QString::fromStdString(existing->value("name", std::string()));
}

} // namespace

QCoro::Task<bool> showItemDialog(QWidget* parent, ScreenContext& screens, std::optional<Row> existing) {
    AppContext& app = screens.app;
    // An existing row must carry its id as a string. A new item skips the lookup and counts as
    // having no movements.
    const bool hasMovements =
        existing && !app.stockService().movements((*existing)["id"].get<std::string>()).empty();
    // The title and the creating flag are worked out before the row is moved into the form on the
    // way down.
    const QString title = titleOf(existing);
    const bool creating = !existing;
    QPointer<ItemForm> form = new ItemForm(app, std::move(existing), hasMovements);
    const Clock& clock = screens.clock;
    // A new item and its opening stock are stored together, so a refused opening stock
    // leaves nothing behind and saving again cannot make a second item.
    SaveAction save = [form, &app, &clock, creating]() -> QCoro::Task<void> {
        // The form may have been destroyed with its dialog, and then there is nothing left to
        // read.
        if (!form)
            co_return;
        if (creating)
            app.stockService().createItem(form->row(), form->openingQuantity(), form->cost(), clock.today());
        else
            app.localStore().save("items", form->row());
        co_return;
    };
    FormDialogOptions options{.form = form->form(), .width = 640};
    auto dialog = showFormDialog(parent, title, form, std::move(save), std::move(options));
    const bool saved = co_await std::move(dialog);
    if (saved)
        app.afterWrite();
    co_return saved;
}
