/*
 * Runs the add and edit contact dialog as one coroutine. It hosts a ContactForm in a form dialog,
 * whose save action hands the form's row and opening balance to the contact service. The
 * after-write step runs only once the dialog has resolved as saved.
 */
#include "features/contacts/presentation/contact_dialog.h"

#include "core/providers/app_context.h"
#include "features/contacts/presentation/contact_form.h"
#include "shared/screen_context.h"
#include "shared/widgets/form_dialog.h"

#include <QPointer>

QCoro::Task<bool> showContactDialog(QWidget* parent, ScreenContext& screens, std::optional<Row> existing,
                                    std::optional<QString> type) {
    // The stored type of an edited contact wins over `type`; with neither, the form starts as a
    // customer.
    QString startType = type.value_or("customer");
    if (existing && (*existing)["type"].is_string())
        startType = QString::fromStdString((*existing)["type"].get<std::string>());
    const bool editing = existing.has_value();
    QPointer<ContactForm> form = new ContactForm(std::move(existing), startType);
    AppContext& app = screens.app;
    // The save action outlives this statement, so it holds a QPointer, which turns null if the
    // form is destroyed first.
    SaveAction save = [form, &app]() -> QCoro::Task<void> {
        if (form)
            app.contactService().save(form->row(), form->openingBalance());
        co_return;
    };
    FormDialogOptions options{.form = form->form(), .width = 600};
    auto dialog = showFormDialog(parent, editing ? "Edit contact" : "Add a contact", form, std::move(save),
                                 std::move(options));
    const bool saved = co_await std::move(dialog);
    if (saved)
        app.afterWrite();
    co_return saved;
}
