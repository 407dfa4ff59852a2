/*
 * Builds the settings page once and then keeps it in step with the session. A change signal runs
 * refresh, which hides the content when no profile is open, builds a new form only when the
 * profile's key differs from the one on show, and then locks or unlocks that form. Saving goes the
 * other way: the form hands its edited profile to save, which passes it to the session and reports
 * the outcome in a toast.
 */
#include "features/business_settings/presentation/business_settings_screen.h"

#include "core/providers/app_context.h"
#include "core/session/session_controller.h"
#include "features/business_settings/presentation/business_form.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/page_header.h"
#include "shared/widgets/scrolling_page.h"
#include "shared/widgets/toast.h"
#include "shared/widgets/toast_area.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int cardMaxWidth = 820;
constexpr qreal lockedOpacity = 0.6;

} // namespace

BusinessSettingsScreen::BusinessSettingsScreen(ScreenContext& screens, QWidget* parent)
    : QWidget(parent), _screens(screens) {
    QVBoxLayout* column = scrollingColumn(this, 16);
    _content = column->parentWidget();
    column->addWidget(
        new PageHeader("Business settings", "Your details appear on invoices, payslips and tax filings."));
    _banner = new InfoBanner("Only the business owner can change these settings.", AppColors::sky, "info");
    _banner->setMaximumWidth(cardMaxWidth);
    column->addWidget(_banner);
    _card = new AppCard(nullptr, 24);
    _card->setMaximumWidth(cardMaxWidth);
    column->addWidget(_card);
    column->addStretch(1);

    connect(&_screens.app.session(), &SessionController::changed, this, &BusinessSettingsScreen::refresh);
    // The signal tells only of later changes, so the state at opening is read here.
    refresh();
}

// An id of b1, named Acme, with rate 15 and tax on gives b1-Acme-15-true.
QString BusinessSettingsScreen::formKey(const BusinessProfile& profile) {
    return QString::fromStdString(profile.id + "-" + profile.name + "-" + profile.taxRate + "-" +
                                  (profile.taxEnabled ? "true" : "false"));
}

void BusinessSettingsScreen::refresh() {
    const std::optional<AppSession>& session = _screens.app.session().value();
    if (!session || !session->profile) {
        // The next profile gets a fresh form.
        _content->hide();
        _key.reset();
        return;
    }
    // An empty key differs from every string, so the first profile, and the first after a reset,
    // gets a form. An equal key keeps the form along with what the user has typed in it.
    if (formKey(*session->profile) != _key)
        showForm(*session->profile);
    // Comes after showForm, because _form must exist by now and a new form has not been locked
    // yet.
    allowEditing(session->can("business:write"));
    _content->show();
}

// The old form may be the one whose save is running, so it goes once that call returns.
void BusinessSettingsScreen::showForm(const BusinessProfile& profile) {
    _key = formKey(profile);
    auto* form = new BusinessForm(_screens, profile, "Save changes",
                                  [this](BusinessProfile edited, std::optional<std::string> logoPath) {
                                      return save(std::move(edited), std::move(logoPath));
                                  });
    if (_form)
        _form->hide();
    _card->setChild(form);
    _form = form;
}

void BusinessSettingsScreen::allowEditing(bool allowed) {
    _banner->setVisible(!allowed);
    _form->setEnabled(allowed);
    if (allowed) {
        _form->setGraphicsEffect(nullptr);
        return;
    }
    // setGraphicsEffect deletes the form's earlier effect, so a refresh while locked replaces the
    // dimming and does not stack it.
    auto* dimmed = new QGraphicsOpacityEffect(_form);
    dimmed->setOpacity(lockedOpacity);
    _form->setGraphicsEffect(dimmed);
}

QCoro::Task<void> BusinessSettingsScreen::save(BusinessProfile profile, std::optional<std::string> logoPath) {
    // The screen can be destroyed during the wait, so after the co_await this pointer is checked
    // before the screen is used again.
    QPointer<BusinessSettingsScreen> self(this);
    SessionController& session = _screens.app.session();
    auto saving = session.updateBusiness(std::move(profile), std::move(logoPath));
    const bool reachedServer = co_await std::move(saving);
    if (!self)
        co_return;
    // The books took the change; the list of businesses may not have (a full drive).
    if (const std::exception_ptr listFailure = session.listFailure()) {
        toast(self, partlyDone("Business settings saved", "the list of businesses could not be updated", listFailure),
              true);
        co_return;
    }
    toast(self, reachedServer ? "Business settings saved"
                              : "Saved on this computer. It will reach the cloud when you are back online.");
}
