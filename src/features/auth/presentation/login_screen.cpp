/*
 * Builds the sign-in form and runs one attempt at a time. The button, or Return in the password
 * field, leads through submit(), which validates, to the signIn() coroutine; the outcome comes
 * back as the busy state and the error banner. The two follow methods run once in the constructor
 * and again on each change of the registry or the session, and bring the footer and the
 * session-ended notice in line. The screen may be destroyed while signIn() waits, so after the
 * wait its members are off limits until that is ruled out.
 */
#include "features/auth/presentation/login_screen.h"

#include "core/providers/app_context.h"
#include "core/session/session_controller.h"
#include "core/session/session_end.h"
#include "core/utils/validators.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/field_frame.h"
#include "shared/widgets/form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <utility>

LoginScreen::LoginScreen(ScreenContext& screens, QWidget* parent)
    : AuthScaffold(new QWidget, 480, parent), _screens(screens), _form(new Form(this)) {
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(styledLabel("Sign in", TextStyle::headlineSmall));
    layout->addSpacing(20);
    // The box carries the 14 pixel gap below the banner, so hiding the box removes the gap as
    // well; the error box below works the same way.
    _endedBox = new QWidget;
    auto* endedLayout = new QVBoxLayout(_endedBox);
    endedLayout->setContentsMargins(0, 0, 0, 14);
    endedLayout->addWidget(new InfoBanner("Your session has ended. Sign in again; changes not yet sent are kept.",
                                          AppColors::amber, "info"));
    layout->addWidget(_endedBox);

    _errorBox = new QWidget;
    auto* errorLayout = new QVBoxLayout(_errorBox);
    errorLayout->setContentsMargins(0, 0, 0, 14);
    _error = new ErrorBanner("");
    errorLayout->addWidget(_error);
    _errorBox->hide();
    layout->addWidget(_errorBox);

    _email = appField("Email", {.icon = "mail",
                                .keyboard = Keyboard::email,
                                .validator = validatorOf(Validators::email),
                                .form = _form});
    layout->addWidget(_email);
    layout->addSpacing(14);
    layout->addWidget(buildPasswordField());
    layout->addSpacing(22);

    _submit = new QPushButton("Sign in");
    _submit->setProperty("kind", "filled");
    connect(_submit, &QPushButton::clicked, this, &LoginScreen::submit);
    layout->addWidget(_submit);
    layout->addSpacing(10);
    layout->addWidget(buildFooter());

    // Both follow methods are called by hand first, because the signals report later changes and
    // not the present state. They touch the footer and the e-mail field, so they come after those
    // are built.
    followRegistry();
    connect(&_screens.app.registry(), &RegistryController::changed, this, &LoginScreen::followRegistry);
    followSession();
    connect(&_screens.app.session(), &SessionController::changed, this, &LoginScreen::followSession);
}

QWidget* LoginScreen::buildPasswordField() {
    _password = appField("Password", {.icon = "lock",
                                      .validator = validatorOf([](const auto& value) {
                                          return Validators::required(value, "Password");
                                      }),
                                      .form = _form});
    _eye = fieldIconButton();
    _password->frame()->setTrailing(_eye);
    // The echo mode itself is the record of whether the text is shown, so there is no separate
    // flag to keep in step with it.
    connect(_eye, &QPushButton::clicked, this,
            [this] { showPassword(_password->lineEdit()->echoMode() == QLineEdit::Password); });
    showPassword(false);
    connect(_password->lineEdit(), &QLineEdit::returnPressed, this, &LoginScreen::submit);
    return _password;
}

QWidget* LoginScreen::buildFooter() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    _createAccount = new QPushButton("Create an account");
    _createAccount->setProperty("kind", "text");
    connect(_createAccount, &QPushButton::clicked, this, [this] { _screens.go("/register"); });
    layout->addWidget(_createAccount);
    layout->addStretch(1);
    _back = new QPushButton;
    _back->setProperty("kind", "text");
    connect(_back, &QPushButton::clicked, this, [this] { _screens.app.session().back(); });
    layout->addWidget(_back);
    return row;
}

void LoginScreen::followRegistry() {
    const RegistryState& registry = _screens.app.registry().state();
    // A business the server already knows has its account; only a new one may register.
    _createAccount->setVisible(!registry.active().serverBusinessId());
    // One entry gives "Back", two or more give "Cancel"; the click runs the session's back() in
    // both cases.
    _back->setText(registry.entries().size() < 2 ? "Back" : "Cancel");
}

// When the server ended the sign-in, says so and offers the address the business list
// remembers for this business.
void LoginScreen::followSession() {
    const bool ended = SessionEnd::marked(_screens.app.localStore());
    _endedBox->setVisible(ended);
    const auto& knownEmail = _screens.app.registry().state().active().userEmail();
    // An address already in the field stays, since this runs again on each session change and
    // would otherwise overwrite what the user typed.
    if (ended && knownEmail && _email->text().isEmpty())
        _email->setText(QString::fromStdString(*knownEmail));
}

void LoginScreen::submit() {
    // Return in the password field still arrives here while the button is disabled, so the busy
    // flag is what stops a second attempt.
    if (_busy || !_form->validate())
        return;
    // Spaces around the address are dropped; the password goes out exactly as typed.
    signIn(_email->text().trimmed(), _password->text());
}

// The parameters are taken by value because they must live in the coroutine across the wait,
// whatever happens to the fields meanwhile.
QCoro::Task<> LoginScreen::signIn(QString email, QString password) {
    QPointer<LoginScreen> self(this);
    setBusy(true);
    showError(std::nullopt);
    SessionController& session = _screens.app.session();
    std::optional<QString> failure;
    try {
        co_await session.login(email.toStdString(), password.toStdString());
    } catch (...) {
        // Kept until after the handler, so that the check for a vanished screen comes before
        // anything is shown.
        failure = errorText(std::current_exception());
    }
    // A successful sign-in may already have replaced this screen.
    if (!self)
        co_return;
    if (failure)
        self->showError(failure);
    self->setBusy(false);
}

// Disabled, the focused button would pass the focus on to "Create an account", where a
// Return would open the registration: the password holds it meanwhile, and the button
// takes it back once the attempt is over.
void LoginScreen::setBusy(bool busy) {
    if (busy && _submit->hasFocus()) {
        _focusBack = true;
        _password->lineEdit()->setFocus(Qt::OtherFocusReason);
    }
    _busy = busy;
    _submit->setEnabled(!busy);
    _submit->setText(busy ? "Signing in..." : "Sign in");
    // The flag is read and cleared in one step, so an attempt started from the password field does
    // not later pull the focus to the button.
    if (!busy && std::exchange(_focusBack, false))
        _submit->setFocus(Qt::OtherFocusReason);
}

void LoginScreen::showError(const std::optional<QString>& text) {
    // Without a text the banner is emptied and its box hidden, which is how a new attempt clears
    // the previous refusal.
    _error->setText(text.value_or(""));
    _errorBox->setVisible(text.has_value());
}

void LoginScreen::showPassword(bool shown) {
    _password->lineEdit()->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    // The open eye offers to show the hidden text, the struck-out one to hide it again.
    _eye->setIcon(icon(shown ? "visibility_off" : "visibility", AppColors::slate, 20));
}
