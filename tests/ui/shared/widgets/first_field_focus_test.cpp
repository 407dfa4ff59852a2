#include "shared/widgets/first_field_focus.h"

#include "shared/widgets/focus_ring.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A window with a field of its own beside the page (as the shell stands around a page)
// and a page that first shows only a button, as a page does while it loads.
class LoadingPage {
public:
    LoadingPage() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(outside);
        layout->addWidget(page);
        new QVBoxLayout(page);
        page->layout()->addWidget(button);
        window.resize(500, 400);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The content that arrives once the page's data is read: two fields.
    void contentArrives() {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->addWidget(first);
        column->addWidget(second);
        page->layout()->addWidget(content);
        settle();
    }

    void watch() {
        new FirstFieldFocus(page);
        settle();
    }

    static void settle() {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    // Rings that stand shown over anything but the focused control.
    int strayRings() const {
        int stray = 0;
        for (const FocusRing* ring : window.findChildren<FocusRing*>())
            if (ring->isVisible() && ring->target() != window.focusWidget())
                ++stray;
        return stray;
    }

    QWidget window;
    QLineEdit* outside = new QLineEdit;
    QWidget* page = new QWidget;
    QPushButton* button = new QPushButton("Retry");
    QLineEdit* first = new QLineEdit;
    QLineEdit* second = new QLineEdit;
};

TEST(FirstFieldFocusTest, TheFirstFieldTakesTheFocusWhenThePageShowsOrWhenItsContentArrives) {
    LoadingPage t;
    t.contentArrives();
    t.outside->setFocus(Qt::TabFocusReason);
    t.watch();
    EXPECT_EQ(t.window.focusWidget(), t.first);

    // A page put in a hidden window waits until it shows.
    t.window.hide();
    auto* later = new QWidget;
    auto* field = new QLineEdit(later);
    t.page->layout()->addWidget(later);
    new FirstFieldFocus(later);
    t.settle();
    EXPECT_EQ(t.window.focusWidget(), t.first);
    t.window.show();
    t.settle();
    EXPECT_EQ(t.window.focusWidget(), field);
}

TEST(FirstFieldFocusTest, FieldsThatComeWithTheLoadedContentTakeTheFocus) {
    LoadingPage t;
    t.outside->setFocus(Qt::TabFocusReason);
    t.watch();
    EXPECT_EQ(t.window.focusWidget(), t.outside); // nothing to take it yet
    t.contentArrives();
    EXPECT_EQ(t.window.focusWidget(), t.first);

    // Once there, more content leaves the focus where the user took it.
    t.second->setFocus(Qt::TabFocusReason);
    t.page->layout()->addWidget(new QLineEdit);
    t.settle();
    EXPECT_EQ(t.window.focusWidget(), t.second);
}

TEST(FirstFieldFocusTest, WhatTheUserOrThePageDidBeforeTheContentArrivedIsKept) {
    struct Case {
        const char* name;
        std::function<QWidget*(LoadingPage&)> act; // gives where the focus is to stay
    };
    const std::vector<Case> cases{
        {"typing in the field beside the page",
         [](LoadingPage& t) {
             QTest::keyClicks(t.outside, "abc");
             return t.outside;
         }},
        {"a click on the page, where nothing takes the focus",
         [](LoadingPage& t) {
             QTest::mouseClick(t.page, Qt::LeftButton);
             return t.outside;
         }},
        {"Tab to the page's button",
         [](LoadingPage& t) {
             t.button->setFocus(Qt::TabFocusReason);
             return t.button;
         }},
    };
    for (const Case& c : cases) {
        LoadingPage t;
        t.outside->setFocus(Qt::TabFocusReason);
        t.watch();
        QWidget* kept = c.act(t);
        t.contentArrives();
        EXPECT_EQ(t.window.focusWidget(), kept) << c.name;
    }
}

TEST(FirstFieldFocusTest, AFieldThePageChoseItselfKeepsTheFocus) {
    LoadingPage t;
    t.contentArrives();
    t.second->setFocus(Qt::OtherFocusReason);
    t.watch();
    EXPECT_EQ(t.window.focusWidget(), t.second);
}

TEST(FirstFieldFocusTest, APageWithoutFieldsLeavesTheFocusWhereItIs) {
    LoadingPage t;
    t.outside->setFocus(Qt::TabFocusReason);
    t.watch();
    EXPECT_EQ(t.window.focusWidget(), t.outside);
    EXPECT_EQ(t.strayRings(), 0);
}

} // namespace
