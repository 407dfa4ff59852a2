/*
 * Gathers the accounts and today's date, builds the entry form from them and hands the dialog an
 * action that posts the form's draft. The after-write step runs only when the dialog reports a
 * posted entry, so a cancelled dialog changes nothing.
 */
#include "features/accounting/presentation/quick_entry_dialog.h"

#include "core/accounting/account_service.h"
#include "core/providers/app_context.h"
#include "core/utils/clock.h"
#include "features/accounting/presentation/quick_entry_form.h"
#include "features/payroll/domain/qt_dates.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/form_dialog.h"

QCoro::Task<bool> showQuickEntryDialog(QWidget* context, ScreenContext& screens, bool income) {
    AppContext& app = screens.app;
    Rows categories = app.localStore().list(
        "accounts", {.where = "is_active = 1 AND type = ?", .args = {income ? "income" : "expense"}, .orderBy = "code"});
    Rows cash = app.accountService().ofSubtypes({"cash", "bank"});
    auto* content = new QuickEntryForm(income, std::move(categories), std::move(cash), app.currencyFormat(),
                                       qt_dates::toQDate(screens.clock.today()), screens.clock);
    // The draft is built when the dialog runs this action, not here, so it holds what the form
    // contains at that moment. An exception from either call ends the action before its normal
    // completion.
    SaveAction post = [&app, content]() -> QCoro::Task<void> {
        app.journalService().post(content->draft());
        co_return;
    };
    FormDialogOptions options;
    options.form = content->form();
    options.accent = income ? AppColors::green : AppColors::orange;
    const bool posted = co_await showFormDialog(context, income ? "Record other income" : "Record an expense",
                                                content, std::move(post), options);
    if (posted)
        app.afterWrite();
    co_return posted;
}
