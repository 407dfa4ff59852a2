/*
 * Lays out the fields of a simple income or expense entry and turns them into a journal draft. The
 * date and the two chosen accounts live in members that the widgets' callbacks keep current, while
 * the amount and the texts stay in their fields until draft() reads them. The income flag picks
 * the wording and the starting category.
 */
#include "features/accounting/presentation/quick_entry_form.h"

#include "core/utils/validators.h"
#include "features/payroll/domain/qt_dates.h"
#include "shared/widgets/app_dropdown.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/date_field.h"
#include "shared/widgets/form.h"
#include "shared/widgets/input_filter.h"
#include "shared/widgets/search_picker.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int pickerWidth = 492;

QString accountLabel(const Row& account) {
    return QString::fromStdString(account.value("code", "") + "  " + account.value("name", ""));
}

// Finds the id of the account to preselect. With codes 4000 and 4900, asking for 4900 gives the
// second account; asking for 6900 matches nothing and gives the first. An empty list gives no
// choice at all.
std::optional<std::string> firstWith(const Rows& accounts, const char* column, const std::string& value) {
    for (const Row& account : accounts)
        if (account.value(column, "") == value)
            return account.value("id", "");
    return accounts.empty() ? std::nullopt : std::optional<std::string>(accounts.front().value("id", ""));
}

} // namespace

QuickEntryForm::QuickEntryForm(bool income, Rows categories, Rows cashAccounts, const CurrencyFormat& format,
                               QDate date, const Clock& clock, QWidget* parent)
    : QWidget(parent), _income(income), _date(date), _category(firstWith(categories, "code", income ? "4900" : "6900")),
      _cashAccount(firstWith(cashAccounts, "subtype", "bank")), _form(new Form(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    _amount = appField("Amount", {.autofocus = true,
                                  .formatters = moneyFormatters(),
                                  .keyboard = Keyboard::decimal,
                                  .prefix = QString::fromStdString(format.currency().symbol() + " "),
                                  .validator = validatorOf([](const auto& value) { return Validators::money(value); }),
                                  .form = _form});
    // An empty pick is ignored, so _date keeps its last value and the draft always has a date to
    // convert.
    auto* dateField = new DateField(
        "Date", _date,
        [this](std::optional<QDate> picked) {
            if (picked)
                _date = *picked;
        },
        false, clock);
    top->addWidget(_amount, 1);
    top->addWidget(dateField, 1);
    column->addLayout(top);

    SearchPicker<std::string>::Options kinds;
    for (const Row& account : categories)
        kinds.emplace_back(accountLabel(account), account.value("id", ""));
    // The picker may hand back no value, which clears the category; draft() then refuses the
    // entry.
    column->addWidget(new SearchPicker<std::string>(
        income ? "What kind of income" : "What was it for", std::move(kinds), _category,
        [this](std::optional<std::string> chosen) { _category = std::move(chosen); }, pickerWidth));

    std::vector<std::pair<QString, std::string>> cash;
    for (const Row& account : cashAccounts)
        cash.emplace_back(accountLabel(account), account.value("id", ""));
    // This callback takes a plain id, so the choice can be switched but not cleared. It is missing
    // only when there were no cash accounts to start with.
    column->addWidget(appDropdown<std::string>(income ? "Paid into" : "Paid from", _cashAccount, std::move(cash),
                                               [this](const std::string& id) { _cashAccount = id; }));

    _description = appField("Description (optional)",
                            {.hint = income ? "e.g. Interest received" : "e.g. Electricity for October"});
    _reference = appField("Reference (optional)", {.hint = "Receipt or slip number"});
    column->addWidget(_description);
    column->addWidget(_reference);
}

// Parses the amount again from the field's text, since the form keeps no parsed copy of it.
JournalEntryDraft QuickEntryForm::draft() const {
    return quickEntryDraft({.income = _income,
                            .amount = Money::parse(_amount->text().toStdString()),
                            .date = qt_dates::toDate(_date),
                            .category = _category,
                            .cashAccount = _cashAccount,
                            .description = _description->text(),
                            .reference = _reference->text()});
}
