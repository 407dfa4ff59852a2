#include "features/auth/presentation/new_online_business_screen.h"

#include "core/providers/app_context.h"
#include "core/session/session_controller.h"
#include "features/business_settings/presentation/business_form.h"
#include "shared/screen_context.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/page_header.h"
#include "shared/widgets/scrolling_page.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace {

constexpr int cardMaxWidth = 820;

// Runs on the session alone: creating the business opens it, which rebuilds much of
// what is on screen, so the page is only touched after checking that it is still there.
QCoro::Task<> createBusiness(SessionController& session, BusinessProfile profile,
                             std::optional<std::string> logoPath, QPointer<QWidget> page,
                             std::function<void(const QString&)> go) {
    const std::string name = profile.name;
    co_await session.createOnlineBusiness(std::move(profile));
    // Opening the new business loads its session at once; the logo belongs to it only
    // when that is the business just created.
    const auto& opened = session.value();
    if (logoPath && opened && opened->profile && opened->profile->name == name)
        co_await session.setLogo(*logoPath);
    if (page)
        go("/");
}

} // namespace

NewOnlineBusinessScreen::NewOnlineBusinessScreen(ScreenContext& screens, QWidget* parent)
    : QWidget(parent), _screens(screens) {
    QVBoxLayout* column = scrollingColumn(this);
    auto* cancel = new QPushButton("Cancel");
    cancel->setProperty("kind", "text");
    connect(cancel, &QPushButton::clicked, this, [this] { _screens.go("/settings/businesses"); });
    column->addWidget(new PageHeader(
        "New online business", "It is added to your signed-in account. You become its owner.", {cancel}));
    auto* form =
        new BusinessForm(_screens, std::nullopt, "Create business",
                         [this](BusinessProfile profile, std::optional<std::string> logoPath) {
                             return createBusiness(_screens.app.session(), std::move(profile),
                                                   std::move(logoPath), QPointer<QWidget>(this), _screens.go);
                         });
    auto* card = new AppCard(form, 26);
    card->setMaximumWidth(cardMaxWidth);
    column->addWidget(card);
    column->addStretch(1);
}
