#include "shared/widgets/app_field.h"
#include "shared/widgets/form_dialog.h"
#include "support/await_task.h"
#include "support/keyboard.h"
#include "ui/shared/widgets/find_button.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using namespace keyboard;

// A page that is one big button, so a click anywhere on it is counted.
class HastyInputGuardTest : public ::testing::Test {
protected:
    HastyInputGuardTest() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(page);
        page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        QObject::connect(page, &QPushButton::clicked, [this] { ++pageClicks; });
        window.resize(1000, 700);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // A dialog of one field whose save counts.
    QCoro::Task<bool> openForm() {
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        layout->addWidget(appField("Amount", {.text = "581.25"}));
        auto task = showFormDialog(&window, "Receive a payment", content, [this]() -> QCoro::Task<void> {
            ++saves;
            co_return;
        });
        dialog = window.findChild<FormDialog*>();
        EXPECT_NE(dialog, nullptr);
        activate(dialog);
        return task;
    }

    // Where `widget` stands, in the page's own coordinates.
    QPoint onPageOver(const QWidget* widget) const {
        return page->mapFromGlobal(widget->mapToGlobal(widget->rect().center()));
    }

    QWidget window;
    QPushButton* page = new QPushButton("Open a record");
    QPointer<FormDialog> dialog;
    int pageClicks = 0;
    int saves = 0;
};

// The second Return of a double press on the button that opened the dialog lands in its
// amount field: it is no review, so it saves nothing. Once the interval has passed, or
// the user has typed, Return saves.
TEST_F(HastyInputGuardTest, AReturnThatFollowsTheOpeningAtOnceIsDropped) {
    DoubleClickInterval interval(60'000);
    for (const bool typeFirst : {false, true}) {
        saves = 0;
        auto result = openForm();
        press(Qt::Key_Return);
        EXPECT_EQ(saves, 0) << typeFirst;
        ASSERT_TRUE(dialog->isVisible());
        if (typeFirst)
            write("0");
        else
            interval.set(0);
        press(Qt::Key_Return);
        EXPECT_EQ(saves, 1) << typeFirst;
        EXPECT_TRUE(awaitTask(std::move(result)));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed dialog goes
        interval.set(60'000);
    }
}

// The second click of a double click on "Save" lands where the dialog stood: it does not
// press what lies under it. A click elsewhere, or one after the interval, does.
TEST_F(HastyInputGuardTest, AClickWhereTheDialogStoodRightAfterItClosedDoesNotReachThePage) {
    DoubleClickInterval interval(60'000);
    auto result = openForm();
    const QPoint underSave = onPageOver(dialog->saveButton());
    ASSERT_TRUE(page->rect().contains(underSave));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    EXPECT_TRUE(awaitTask(std::move(result)));
    EXPECT_EQ(saves, 1);

    QTest::mouseClick(page, Qt::LeftButton, {}, underSave);
    EXPECT_EQ(pageClicks, 0);
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(pageClicks, 1);
    interval.set(0);
    QTest::mouseClick(page, Qt::LeftButton, {}, underSave);
    EXPECT_EQ(pageClicks, 2);
}

} // namespace
