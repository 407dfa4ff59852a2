/*
 * Opens the payment form in a dialog, waits for its outcome and reports whether a payment was
 * saved. The controller is loaded before the form is built, because the form's constructor reads
 * the contacts, accounts and open documents from it.
 */
#include "features/sales/presentation/payment_dialog.h"

#include "core/providers/app_context.h"
#include "core/utils/clock.h"
#include "features/payroll/domain/qt_dates.h"
#include "features/sales/presentation/payment_controller.h"
#include "features/sales/presentation/payment_form.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/form_dialog.h"

#include <QPointer>

#include <memory>

QCoro::Task<bool> showPaymentDialog(QWidget* parent, ScreenContext& screens, bool receive,
                                    std::optional<std::string> contactId, std::optional<std::string> documentId) {
    AppContext& app = screens.app;
    // Shared with the save action, which the dialog may still hold after this returns.
    auto controller = std::make_shared<PaymentController>(receive, std::move(contactId), std::move(documentId),
                                                          qt_dates::toQDate(screens.clock.today()));
    controller->load(app);
    // The form refers to the controller without owning it, and the pointer in this coroutine's
    // frame keeps it alive during the wait.
    auto* form = new PaymentForm(app, *controller);
    // The app is captured by reference, so it has to outlive a save that is still running.
    SaveAction save = [controller, &app] { return controller->save(app); };
    FormDialogOptions options{.accent = receive ? AppColors::green : AppColors::orange,
                              .form = form->form(),
                              .saveLabel = receive ? "Save receipt" : "Save payment",
                              .width = 640};
    auto dialog = showFormDialog(parent, receive ? "Receive a payment" : "Pay a supplier", form, std::move(save),
                                 std::move(options));
    const bool saved = co_await std::move(dialog);
    if (saved)
        app.afterWrite();
    co_return saved;
}
