/*
 * Asks for a new bank account and stores it through the bank service. The fields write nothing
 * until the save action runs, which gathers them into one record. The lists are told to reload
 * after the dialog has reported a save.
 */
#include "features/accounting/presentation/bank_account_dialog.h"

#include "core/providers/app_context.h"
#include "core/services/bank_service.h"
#include "core/utils/clock.h"
#include "core/utils/validators.h"
#include "features/payroll/domain/qt_dates.h"
#include "shared/screen_context.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/date_field.h"
#include "shared/widgets/form.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/input_filter.h"
#include "shared/widgets/pair_row.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <memory>

namespace {

// Text of nothing but spaces counts as not given, so an optional field is stored as none and not
// as an empty string.
std::optional<std::string> trimmedOrNone(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<std::string>(trimmed.toStdString());
}

} // namespace

// Takes off one leading minus and checks the rest, so "-1250.00" is checked as "1250.00". A lone
// "-" does not count as blank: its empty remainder still goes to the money check.
std::optional<QString> balanceTodayMessage(const QString& text) {
    QString magnitude = text.trimmed();
    if (magnitude.startsWith('-'))
        magnitude = magnitude.mid(1);
    else if (magnitude.isEmpty())
        return std::nullopt;
    if (const auto message = Validators::money(magnitude.toStdString(), true)) {
        // The message about size is passed on as it is; other failures get a hint that also shows
        // how to enter an overdrawn balance.
        if (*message == Money::tooLargeToEnter)
            return QString::fromStdString(*message);
        return "Use a number like 1250.00, or -1250.00 for an overdrawn account";
    }
    return std::nullopt;
}

QCoro::Task<bool> showBankAccountDialog(QWidget* context, ScreenContext& screens) {
    AppContext& app = screens.app;
    auto* content = new QWidget;
    auto* form = new Form(content);
    auto* name = appField("Name", {.autofocus = true,
                                   .hint = "e.g. Business current account",
                                   .validator = validatorOf([](const auto& v) { return Validators::required(v, "Name"); }),
                                   .form = form});
    auto* bank = appField("Bank (optional)", {.hint = "e.g. Standard Bank"});
    auto* number = appField("Account number (optional)");
    auto* balance = appField("Balance today",
                             {.formatters = moneyFormatters(),
                              .hint = "0.00",
                              .keyboard = Keyboard::decimal,
                              .prefix = QString::fromStdString(app.currencyFormat().currency().symbol()) + " ",
                              .validator = balanceTodayMessage,
                              .form = form});
    // Shared by the date field's callback and the save action, so the date outlives whichever of
    // them goes first.
    auto asAt = std::make_shared<QDate>(qt_dates::toQDate(screens.clock.today()));
    auto* asAtField = new DateField(
        "Balance as at", *asAt,
        [asAt](std::optional<QDate> chosen) {
            // A cleared date is ignored and the last chosen one stands.
            if (chosen)
                *asAt = *chosen;
        },
        false, screens.clock);

    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(name);
    layout->addLayout(pairRow(bank, number));
    layout->addLayout(pairRow(balance, asAtField));

    // The field pointers belong to the dialog's content, so this may run only while that exists.
    SaveAction save = [&app, name, bank, number, balance, asAt]() -> QCoro::Task<void> {
        const QString typed = balance->text().trimmed();
        NewBankAccount account{.accountNumber = trimmedOrNone(number->text()),
                               .date = qt_dates::toDate(*asAt),
                               .bankName = trimmedOrNone(bank->text()),
                               .name = name->text().trimmed().toStdString(),
                               .openingBalance = typed.isEmpty() ? Money() : Money::parse(typed.toStdString())};
        // An exception is not caught here; it travels through the task to showFormDialog.
        app.bankService().addBankAccount(account);
        // Makes the lambda a coroutine, as its return type needs, since nothing in it is awaited.
        // If an await is added, the captures are read from the lambda object, which must then
        // still be alive.
        co_return;
    };
    FormDialogOptions options{.form = form};
    const bool saved = co_await showFormDialog(context, "Add a bank account", content, std::move(save), options);
    if (saved)
        app.afterWrite();
    co_return saved;
}
