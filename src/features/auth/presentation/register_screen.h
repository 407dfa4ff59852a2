#pragma once

#include "features/auth/presentation/auth_scaffold.h"

#include <optional>
#include <string>

class AppField;
class BusinessForm;
class Form;
struct ScreenContext;

// A new account on the server together with its first business: the account's
// fields above, the business form below, whose button registers both.
class RegisterScreen : public AuthScaffold {
    Q_OBJECT
public:
    // The account part of a registration, as it is sent.
    struct Account {
        std::string email;
        std::string fullName;
        std::string password;
    };

    explicit RegisterScreen(ScreenContext& screens, QWidget* parent = nullptr);

private:
    QWidget* buildAccountForm();
    // None when a field fails its check (each failing field shows its message).
    std::optional<Account> checkedAccount();
    // Whether anything was typed or chosen on the page.
    bool hasUnsavedInput() const;

    ScreenContext& _screens;
    Form* _account;
    AppField* _fullName = nullptr;
    AppField* _email = nullptr;
    AppField* _password = nullptr;
    AppField* _confirm = nullptr;
    BusinessForm* _business = nullptr;
};
