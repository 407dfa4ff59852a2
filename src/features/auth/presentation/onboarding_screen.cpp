/*
 * Puts a heading with a back arrow, a short introduction and the business form into the branded
 * page. Pressing the form's button calls the callback given to it, which starts createBooks() with
 * the profile and the optional logo path. From there the work needs the session alone and not this
 * screen.
 */
#include "features/auth/presentation/onboarding_screen.h"

#include "core/providers/app_context.h"
#include "core/session/session_controller.h"
#include "features/auth/presentation/back_heading.h"
#include "features/business_settings/presentation/business_form.h"
#include "shared/screen_context.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/keyboard_conventions.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Runs on the session alone: the new business counts as set up as soon as it is
// created, and the route table replaces this screen before the logo is stored.
QCoro::Task<> createBooks(SessionController& session, BusinessProfile profile,
                          std::optional<std::string> logoPath) {
    // The logo comes second because it is stored for the business this call creates; if the call
    // throws, the logo step is not reached.
    co_await session.createOfflineBusiness(std::move(profile));
    if (logoPath)
        co_await session.setLogo(*logoPath);
}

} // namespace

OnboardingScreen::OnboardingScreen(ScreenContext& screens, QWidget* parent)
    : AuthScaffold(new QWidget, 760, parent), _screens(screens) {
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* heading = new BackHeading("Set up your business", [this] { _screens.app.session().back(); });
    heading->backButton()->setToolTip("Back");
    layout->addWidget(heading);
    layout->addSpacing(4);
    auto* intro = styledLabel("This takes a minute. You can change everything later in Settings.",
                              TextStyle::bodyMedium);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    layout->addSpacing(22);
    auto* form = new BusinessForm(_screens, std::nullopt, "Create my books",
                                  [this](BusinessProfile profile, std::optional<std::string> logoPath) {
                                      // The session is passed by reference and the input is moved
                                      // in, so the task holds nothing that belongs to the screen.
                                      return createBooks(_screens.app.session(), std::move(profile),
                                                         std::move(logoPath));
                                  });
    layout->addWidget(form);
    // The form is asked when the question arises, not now, so the answer reflects what has been
    // typed by then. It is captured as a plain pointer, which holds while the form and the heading
    // share this page.
    KeyboardConventions::askBeforeLeaving(heading->backButton(), [form] { return form->hasUnsavedInput(); });
}
