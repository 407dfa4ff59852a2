#pragma once

#include "core/services/test_company.h"
#include "core/session/session_controller.h"
#include "shared/screen_context.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/toast.h"
#include "shared/widgets/toast_area.h"
#include "support/app_context_fixture.h"
#include "support/manual_clock.h"
#include "support/screen_seams.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>

// What a screen test stands on: an application context over a temporary folder, the
// desktop seams a screen is handed, and a clock at a known moment. openTestCompany()
// opens a copy of the demonstration business (made once per test run), whose
// documents, stock, bank lines and payroll give the screens a real business to show.
class ScreenFixture : public AppContextFixture {
protected:
    // 16 December 2026, 09:30 UTC: the test company's data is dated around it.
    static constexpr long long nowMs = 1797413400000;

    ScreenContext& screens() {
        if (!screenContext)
            screenContext = std::make_unique<ScreenContext>(seams.screensFor(*context, clock));
        return *screenContext;
    }

    // The services and lists read the screens' clock.
    AppContextOptions clocked() const {
        AppContextOptions options;
        options.clock = &clock;
        return options;
    }

    // The test company as the open, offline business.
    AppContext& openTestCompany() {
        const BusinessEntry entry = BusinessEntry::blank(TestCompany::businessId())
                                        .copyWith({.name = TestCompany::name, .mode = "offline",
                                                   .role = "Owner", .isTest = true});
        QFile::copy(testCompanyFile(), QString::fromStdString(at(entry.file())));
        AppContext& ctx = start({entry}, entry.id(), clocked());
        waitUntil([&] { return session().value().has_value(); });
        return ctx;
    }

    // An empty offline business, seeded with the chart of accounts.
    AppContext& openEmptyBusiness(const std::string& name = "Empty Books") {
        AppContext& ctx = start({entry("a")}, "a", clocked());
        awaitTask(session().chooseMode(StorageMode::offline));
        BusinessProfile profile;
        profile.id = "a";
        profile.name = name;
        awaitTask(session().createOfflineBusiness(std::move(profile)));
        return ctx;
    }

    // Shows the widget in a window of the given size and waits until it is on screen,
    // so that clicks reach it.
    template <typename W> W* show(W* widget, QSize size = {1360, 840}) {
        shown.reset(widget);
        widget->resize(size);
        widget->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(widget));
        settle();
        return widget;
    }

    // The toast on show over the widget's window, if any.
    static std::optional<QString> toastText(QWidget* widget) {
        Toast* current = ToastArea::of(widget).current();
        return current ? std::optional<QString>(current->text()) : std::nullopt;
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

    void TearDown() override {
        shown.reset();
        settle();
    }

    ManualClock clock{ManualClock::TimePoint(std::chrono::milliseconds(nowMs))};
    ScreenSeams seams;
    FakeFileDialogs& dialogs = seams.dialogs;
    std::unique_ptr<ScreenContext> screenContext;
    std::unique_ptr<QWidget> shown;

private:
    static const QString& testCompanyFile() {
        static QTemporaryDir folder;
        static const QString path = [] {
            const QString file = folder.filePath("test-company.sqlite");
            const ManualClock madeAt{ManualClock::TimePoint(std::chrono::milliseconds(nowMs))};
            awaitTask(TestCompany::populate(file.toStdString(), madeAt));
            return file;
        }();
        return path;
    }
};
