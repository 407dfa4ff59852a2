#pragma once

#include "core/services/business_profile.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>

class AppCard;
class BusinessForm;
class InfoBanner;
struct ScreenContext;

// The page of the open business's profile: the business form, dimmed and closed to
// input for a user who may not change the business, saved through the session.
class BusinessSettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit BusinessSettingsScreen(ScreenContext& screens, QWidget* parent = nullptr);

    // None while there is no profile to show.
    BusinessForm* form() const { return _form; }
    // Shown to a user without the right to change the business.
    InfoBanner* banner() const { return _banner; }
    // What makes the form start afresh when it changes.
    static QString formKey(const BusinessProfile& profile);

private:
    void refresh();
    void showForm(const BusinessProfile& profile);
    void allowEditing(bool allowed);
    QCoro::Task<void> save(BusinessProfile profile, std::optional<std::string> logoPath);

    ScreenContext& _screens;
    QWidget* _content;
    InfoBanner* _banner;
    AppCard* _card;
    BusinessForm* _form = nullptr;
    std::optional<QString> _key;
};
