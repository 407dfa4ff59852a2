#pragma once

#include "core/session/session_controller.h"
#include "shared/screen_context.h"
#include "shared/widgets/app_field.h"
#include "support/app_context_fixture.h"
#include "support/screen_seams.h"
#include "support/manual_clock.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <chrono>
#include <memory>

// An application context over a temporary folder and what a screen is handed, with
// the clock standing at a known millisecond.
class BusinessSettingsFixture : public AppContextFixture {
protected:
    static constexpr long long nowMs = 1709596800123;

    ScreenContext& screens() {
        if (!screenContext)
            screenContext = std::make_unique<ScreenContext>(seams.screensFor(*context, clock));
        return *screenContext;
    }

    // A business kept on this computer, set up with the given profile.
    AppContext& openOfflineBusiness(BusinessProfile profile) {
        AppContext& ctx = start({entry("a")}, "a");
        awaitTask(session().chooseMode(StorageMode::offline));
        awaitTask(session().createOfflineBusiness(std::move(profile)));
        return ctx;
    }

    static BusinessProfile profile(const std::string& id, const std::string& name) {
        BusinessProfile p;
        p.id = id;
        p.name = name;
        return p;
    }

    // Replaces what the field holds, typing as the user would.
    static void type(AppField* field, const QString& text) {
        QWidget* editor = field->lineEdit() ? static_cast<QWidget*>(field->lineEdit()) : field->textEdit();
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
    }

    static void click(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton);
        QApplication::processEvents();
    }

    ManualClock clock{ManualClock::TimePoint(std::chrono::milliseconds(nowMs))};
    ScreenSeams seams;
    FakeFileDialogs& dialogs = seams.dialogs;
    std::unique_ptr<ScreenContext> screenContext;
};
