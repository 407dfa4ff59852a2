#pragma once

#include "core/services/business_profile.h"
#include "core/utils/app_currency.h"

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <tuple>

class AppDropdown;
class AppField;
class BusyButton;
class ErrorBanner;
class Form;
class LogoPicker;
class TaxBox;
struct ScreenContext;

// The business's details, tax and currency, shared by set-up, registration and the
// settings page. It builds the profile from what was entered and hands it, with a
// newly picked logo, to its owner, which stores it; a failure is shown in the form.
class BusinessForm : public QWidget {
    Q_OBJECT
public:
    using Submit =
        std::function<QCoro::Task<void>(BusinessProfile profile, std::optional<std::string> logoPath)>;

    static constexpr std::size_t maxLogoBytes = 1048576;

    BusinessForm(ScreenContext& screens, std::optional<BusinessProfile> initial, QString submitLabel,
                 Submit onSubmit, QWidget* parent = nullptr);

    AppField* nameField() const { return _name; }
    AppField* tinField() const { return _tin; }
    AppField* addressField() const { return _address; }
    AppField* phoneField() const { return _phone; }
    AppField* emailField() const { return _email; }
    TaxBox* taxBox() const { return _tax; }
    AppDropdown* currencyDropdown() const { return _currencyDropdown; }
    AppDropdown* monthDropdown() const { return _monthDropdown; }
    LogoPicker* logoPicker() const { return _logo; }
    BusyButton* submitButton() const { return _submitButton; }
    // The text of the error box, none while it is hidden.
    std::optional<QString> error() const;
    // Whether anything differs from what the form was opened with or last saved.
    bool hasUnsavedInput() const;

private:
    // Everything the user can change: the five texts, tax on or off with its name and
    // rate, currency, first month of the year and a newly picked logo.
    using Entered = std::tuple<QString, QString, QString, QString, QString, bool, QString, QString,
                               AppCurrency, int, std::optional<std::string>>;

    Entered entered() const;
    QWidget* buildDetails();
    QWidget* buildTaxAndCurrency();
    QWidget* buildChoices();
    QCoro::Task<void> _pickLogo();
    void takeLogo(const std::string& source);
    QCoro::Task<void> _submit();
    BusinessProfile buildProfile() const;
    void setBusy(bool busy);
    void showError(const std::optional<QString>& message);

    ScreenContext& _screens;
    std::optional<BusinessProfile> _initial;
    Submit _onSubmit;
    AppCurrency _currency;
    int _fyMonth;
    std::optional<std::string> _pickedLogoPath;
    bool _busy = false;
    Entered _saved;

    Form* _form;
    LogoPicker* _logo = nullptr;
    AppField* _name = nullptr;
    AppField* _tin = nullptr;
    AppField* _address = nullptr;
    AppField* _phone = nullptr;
    AppField* _email = nullptr;
    TaxBox* _tax = nullptr;
    AppDropdown* _currencyDropdown = nullptr;
    AppDropdown* _monthDropdown = nullptr;
    ErrorBanner* _error = nullptr;
    BusyButton* _submitButton = nullptr;
};
