#pragma once

#include "core/database/row.h"
#include "core/utils/clock.h"
#include "core/utils/currency_format.h"
#include "features/accounting/domain/quick_entry.h"

#include <QDate>
#include <QWidget>

#include <optional>
#include <string>

class AppDropdown;
class AppField;
class Form;

// Other income received into, or an expense paid from, a cash or bank account.
class QuickEntryForm : public QWidget {
    Q_OBJECT
public:
    // `categories` are the income or expense accounts to offer, `cashAccounts` the
    // accounts the money goes into or comes from; both in code order.
    QuickEntryForm(bool income, Rows categories, Rows cashAccounts, const CurrencyFormat& format, QDate date,
                   const Clock& clock, QWidget* parent = nullptr);

    Form* form() const { return _form; }
    AppField* amountField() const { return _amount; }
    AppField* descriptionField() const { return _description; }
    AppField* referenceField() const { return _reference; }
    const std::optional<std::string>& category() const { return _category; }
    const std::optional<std::string>& cashAccount() const { return _cashAccount; }
    void chooseCategory(std::optional<std::string> id) { _category = std::move(id); }

    // Raises AppException unless both accounts are chosen.
    JournalEntryDraft draft() const;

private:
    bool _income;
    QDate _date;
    std::optional<std::string> _category;
    std::optional<std::string> _cashAccount;
    Form* _form;
    AppField* _amount;
    AppField* _description;
    AppField* _reference;
};
