#pragma once

#include "core/utils/clock.h"
#include "features/business_settings/presentation/business_form.h"
#include "features/business_settings/presentation/logo_picker.h"
#include "shared/screen_context.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/banner.h"
#include "support/app_context_fixture.h"
#include "support/screen_seams.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <memory>

// The application context against the test server, plus what a screen is handed:
// fake file dialogs, a file export that saves nowhere real and a go() that only notes
// where the screen asked to go.
class AuthScreenFixture : public AppContextFixture {
protected:
    ScreenContext& screensFor(AppContext& context) {
        screenContext = std::make_unique<ScreenContext>(seams.screensFor(context, Clock::system()));
        return *screenContext;
    }

    // Shows the screen in a window wide enough for the desktop layout.
    template <typename Screen> Screen* show(std::unique_ptr<Screen>& screen) {
        screen->resize(1100, 900);
        screen->show();
        settle();
        return screen.get();
    }

    // The visible push button under `root` that reads `text`, or none.
    static QPushButton* visibleButton(const QWidget* root, const QString& text) {
        for (auto* button : root->findChildren<QPushButton*>())
            if (button->text() == text && button->isVisible())
                return button;
        return nullptr;
    }

    // The text field under `root` whose label reads `label`, or none.
    static AppField* fieldLabelled(const QWidget* root, const QString& label) {
        for (auto* field : root->findChildren<AppField*>())
            for (auto* caption : field->findChildren<QLabel*>())
                if (caption->property("fieldLabel").toBool() && caption->text() == label)
                    return field;
        return nullptr;
    }

    // Fills in the one field the business form requires.
    static void nameBusiness(const QWidget* root, const QString& name) {
        QTest::keyClicks(fieldLabelled(root, "Business name *")->lineEdit(), name);
    }

    // Picks a small logo file in the business form through the open dialog.
    void pickLogo(const QWidget* root) {
        const std::string source = at("picked.png");
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        picture.save(QString::fromStdString(source), "PNG");
        dialogs.openAnswer = {source};
        QTest::mouseClick(root->findChild<LogoPicker*>(), Qt::LeftButton);
        settle();
    }

    // The business form's error while it is on screen.
    static std::optional<QString> formError(const QWidget* root) {
        auto* banner = root->findChild<BusinessForm*>()->findChild<ErrorBanner*>();
        if (!banner || !banner->isVisible())
            return std::nullopt;
        return banner->text();
    }

    // Deletes the screen on the next turn of the event loop once the session changes, as
    // the route table does when it leaves the screen; gives a pointer that tells whether
    // it is gone. (A timer, since a test runs no event loop for deleteLater to wait for.)
    template <typename Screen> QPointer<Screen> leaveOnSessionChange(std::unique_ptr<Screen>& screen) {
        Screen* raw = screen.release();
        QObject::connect(&context->session(), &SessionController::changed, raw,
                         [raw] { QTimer::singleShot(0, raw, [raw] { delete raw; }); });
        return QPointer<Screen>(raw);
    }

    void serveProfileUpdates() {
        for (const auto& [method, path] :
             {std::pair{"PUT", "/business"}, std::pair{"POST", "/business/logo"}})
            server.on(method, path, [](const TestRequest&) {
                return TestResponse::json({{"data", Json::object()}});
            });
    }

    ScreenSeams seams;
    FakeFileDialogs& dialogs = seams.dialogs;
    QStringList& visited = seams.visited;
    std::unique_ptr<ScreenContext> screenContext;
};
