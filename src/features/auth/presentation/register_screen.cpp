/*
 * Joins two forms into one registration: the account fields made here and the business form below
 * them, whose button starts the sending. The callback runs checkedAccount() and hands the result,
 * a copy of the fields or nothing, to registerAccount(), which then works on the session without
 * the screen. A failed account check becomes an exception inside that task, so it comes out the
 * same way as a failed registration. The back arrow is guarded by hasUnsavedInput(), which looks
 * at both forms.
 */
#include "features/auth/presentation/register_screen.h"

#include "core/providers/app_context.h"
#include "core/session/session_controller.h"
#include "core/utils/fernhollow_exception.h"
#include "core/utils/validators.h"
#include "features/auth/presentation/back_heading.h"
#include "features/business_settings/presentation/business_form.h"
#include "shared/screen_context.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/form.h"
#include "shared/widgets/keyboard_conventions.h"

#include <QFrame>
#include <QPushButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Runs on the session alone: registering publishes the signed-in session, and the
// route table replaces this screen before the logo is stored.
QCoro::Task<> registerAccount(SessionController& session, std::optional<RegisterScreen::Account> account,
                              BusinessProfile profile, std::optional<std::string> logoPath) {
    // An empty account means a field failed its check; throwing before the first wait keeps
    // anything from being sent.
    if (!account)
        throw FernhollowException("Please complete your account details above.");
    // The logo needs the session this call creates, so it follows, and a refused registration
    // leaves it out.
    co_await session.registerUser(account->email, account->fullName, account->password, std::move(profile));
    if (logoPath)
        co_await session.setLogo(*logoPath);
}

QFrame* divider() {
    auto* line = new QFrame;
    line->setProperty("divider", true);
    return line;
}

} // namespace

RegisterScreen::RegisterScreen(ScreenContext& screens, QWidget* parent)
    : AuthScaffold(new QWidget, 760, parent), _screens(screens), _account(new Form(this)) {
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* heading = new BackHeading("Create your account", [this] { _screens.go("/login"); });
    layout->addWidget(heading);
    layout->addSpacing(12);
    layout->addWidget(buildAccountForm());
    layout->addSpacing(26);
    layout->addWidget(divider());
    layout->addSpacing(22);
    _business = new BusinessForm(_screens, std::nullopt, "Create account",
                                 [this](BusinessProfile profile, std::optional<std::string> logoPath) {
                                     // checkedAccount() runs here, while the screen is certainly
                                     // alive, and the task receives plain copies of the fields.
                                     return registerAccount(_screens.app.session(), checkedAccount(),
                                                            std::move(profile), std::move(logoPath));
                                 });
    layout->addWidget(_business);
    // The lambda reads the business form through the member when asked, so the member has to be
    // set by then, as it is above.
    KeyboardConventions::askBeforeLeaving(heading->backButton(), [this] { return hasUnsavedInput(); });
}

QWidget* RegisterScreen::buildAccountForm() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    _fullName = appField("Your full name", {.icon = "person",
                                            .validator = validatorOf([](const auto& value) {
                                                return Validators::required(value, "Name");
                                            }),
                                            .form = _account});
    layout->addWidget(_fullName);
    _email = appField("Email", {.icon = "mail",
                                .keyboard = Keyboard::email,
                                .validator = validatorOf(Validators::email),
                                .form = _account});
    layout->addWidget(_email);

    _password = appField("Password",
                         {.icon = "lock", .validator = validatorOf(Validators::password), .form = _account});
    _confirm =
        appField("Confirm password", {.icon = "lock",
                                      .validator = [this](const QString& text) -> std::optional<QString> {
                                          // Compares with the password as it stands when the check
                                          // runs, character by character: "abc" and "abc " differ.
                                          // Two empty fields count as equal here.
                                          if (text == _password->text())
                                              return std::nullopt;
                                          return "Passwords do not match";
                                      },
                                      .form = _account});
    for (AppField* hidden : {_password, _confirm})
        hidden->lineEdit()->setEchoMode(QLineEdit::Password);
    auto* pair = new QHBoxLayout;
    pair->setSpacing(14);
    // Aligned to the top, the two fields stay level when a message makes one of them taller than
    // the other.
    pair->addWidget(_password, 1, Qt::AlignTop);
    pair->addWidget(_confirm, 1, Qt::AlignTop);
    layout->addLayout(pair);
    return box;
}

// The account fields open empty, so any text in them was typed here.
bool RegisterScreen::hasUnsavedInput() const {
    // Spaces count as input here, because the text is not trimmed: a single blank in the name is
    // enough to ask before leaving.
    for (const AppField* field : {_fullName, _email, _password, _confirm})
        if (!field->text().isEmpty())
            return true;
    return _business->hasUnsavedInput();
}

std::optional<RegisterScreen::Account> RegisterScreen::checkedAccount() {
    // Validates the account form alone; the business form below is separate and not looked at
    // here.
    if (!_account->validate())
        return std::nullopt;
    // Name and address lose the spaces around them, while the password is kept as typed. The
    // confirmation has done its work in the check and is not passed on.
    return Account{.email = _email->text().trimmed().toStdString(),
                   .fullName = _fullName->text().trimmed().toStdString(),
                   .password = _password->text().toStdString()};
}
