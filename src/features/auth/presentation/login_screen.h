#pragma once

#include "features/auth/presentation/auth_scaffold.h"

#include <QString>

#include <qcorotask.h>

#include <optional>

class AppField;
class ErrorBanner;
class Form;
class QPushButton;
struct ScreenContext;

// Signing in to the online business that is open. A refused sign-in is shown above the
// fields, which keep what was typed; a successful one changes the session, and the
// route table leaves this screen. After the server ended the sign-in, the screen says
// so and offers the e-mail address that was signed in.
class LoginScreen : public AuthScaffold {
    Q_OBJECT
public:
    explicit LoginScreen(ScreenContext& screens, QWidget* parent = nullptr);

private:
    QWidget* buildPasswordField();
    QWidget* buildFooter();
    void followRegistry();
    void followSession();
    void submit();
    QCoro::Task<> signIn(QString email, QString password);
    void setBusy(bool busy);
    void showError(const std::optional<QString>& text);
    void showPassword(bool shown);

    ScreenContext& _screens;
    Form* _form;
    QWidget* _endedBox;
    QWidget* _errorBox;
    ErrorBanner* _error;
    AppField* _email;
    AppField* _password = nullptr;
    QPushButton* _eye = nullptr;
    QPushButton* _submit;
    QPushButton* _createAccount = nullptr;
    QPushButton* _back = nullptr;
    bool _busy = false;
    // The sign-in button had the focus when it was pressed.
    bool _focusBack = false;
};
