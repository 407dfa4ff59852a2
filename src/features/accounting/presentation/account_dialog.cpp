/*
 * Shows the account form in a dialog and saves its row to the local store. The save action checks
 * the code first, then writes; the after-write step follows once the dialog reports that it saved.
 */
#include "features/accounting/presentation/account_dialog.h"

#include "core/providers/app_context.h"
#include "core/utils/app_exception.h"
#include "features/accounting/presentation/account_form.h"
#include "shared/screen_context.h"
#include "shared/widgets/form_dialog.h"

namespace {

// Codes are compared as typed once trimmed; a deleted account's code is free again.
void saveAccount(LocalStore& store, const Row& row, const std::string& existingId) {
    const std::string code = row["code"].get<std::string>();
    // Leaving out the account's own id lets an edit keep its code. The throw comes before the
    // save, so a clash writes nothing.
    if (!store.list("accounts", {.where = "code = ? AND id <> ?", .args = {code, existingId}}).empty())
        throw AppException("Another account already uses the code " + code + ".");
    store.save("accounts", row);
}

} // namespace

QCoro::Task<bool> showAccountDialog(QWidget* context, ScreenContext& screens, std::optional<Row> existing) {
    LocalStore& store = screens.app.localStore();
    auto* content = new AccountForm(existing);
    const QString title =
        existing ? "Edit " + QString::fromStdString(existing->value("name", "")) : QString("Add an account");
    // The row is read when the action runs, not when the dialog opens, so it holds what is in the
    // fields by then.
    SaveAction save = [&store, content]() -> QCoro::Task<void> {
        saveAccount(store, content->row(), content->existingId());
        co_return;
    };
    FormDialogOptions options;
    options.form = content->form();
    const bool saved = co_await showFormDialog(context, title, content, std::move(save), options);
    if (saved)
        screens.app.afterWrite();
    co_return saved;
}
