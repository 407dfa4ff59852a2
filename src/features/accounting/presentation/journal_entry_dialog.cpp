/*
 * Opens the manual entry form in a form dialog, offering the active accounts in code order and
 * dating the entry today, and posts the form's draft when the dialog saves. The after-write step
 * runs after the dialog has closed with a posted entry, not when it is cancelled.
 */
#include "features/accounting/presentation/journal_entry_dialog.h"

#include "core/providers/app_context.h"
#include "core/utils/clock.h"
#include "features/accounting/presentation/journal_entry_form.h"
#include "features/payroll/domain/qt_dates.h"
#include "shared/screen_context.h"
#include "shared/widgets/form_dialog.h"

#include <QPointer>

namespace {

constexpr int dialogWidth = 760;

} // namespace

QCoro::Task<bool> showJournalDialog(QWidget* context, ScreenContext& screens) {
    AppContext& app = screens.app;
    Rows accounts = app.localStore().list("accounts", {.where = "is_active = 1", .orderBy = "code"});
    auto* content = new JournalEntryForm(std::move(accounts), app.currencyFormat(),
                                         qt_dates::toQDate(screens.clock.today()), screens.clock);
    // draft() is evaluated before post() is entered, so when it throws for a used line without an
    // account nothing has been posted.
    SaveAction post = [&app, content]() -> QCoro::Task<void> {
        app.journalService().post(content->draft());
        co_return;
    };
    FormDialogOptions options;
    options.saveLabel = "Post entry";
    options.width = dialogWidth;
    options.form = content->form();
    const bool posted = co_await showFormDialog(context, "New journal entry", content, std::move(post), options);
    if (posted)
        app.afterWrite();
    co_return posted;
}
