#include "shared/widgets/keyboard_conventions.h"

#include "shared/widgets/app_card.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/field_frame.h"
#include "shared/widgets/focus_ring.h"
#include "shared/widgets/page_header.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A page of the program (no dialog) with whatever a test puts on it, active so that
// focus events arrive. The test main puts the conventions in force.
class KeyboardConventionsTest : public ::testing::Test {
protected:
    KeyboardConventionsTest() { window.resize(600, 400); }

    template <typename W> W* add(W* widget) {
        layout->addWidget(widget);
        return widget;
    }

    void showWindow() {
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QPushButton* counted(const QString& text, int& presses) {
        auto* button = add(new QPushButton(text));
        QObject::connect(button, &QPushButton::clicked, [&presses] { ++presses; });
        return button;
    }

    FocusRing* ring() const {
        for (FocusRing* found : window.findChildren<FocusRing*>())
            if (found->isVisible())
                return found;
        return nullptr;
    }

    QWidget window;
    QVBoxLayout* layout = new QVBoxLayout(&window);
};

TEST_F(KeyboardConventionsTest, ReturnPressesTheFocusedButtonOutsideDialogsToo) {
    int exports = 0;
    int other = 0;
    QPushButton* exporter = counted("Export", exports);
    counted("Print", other);
    auto* track = add(new QCheckBox("Track stock"));
    showWindow();

    exporter->setFocus(Qt::TabFocusReason);
    QTest::keyClick(exporter, Qt::Key_Return);
    QTest::keyClick(exporter, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(exports, 2);
    EXPECT_EQ(other, 0);
    // With a modifier Return is no press.
    QTest::keyClick(exporter, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(exports, 2);

    track->setFocus(Qt::TabFocusReason);
    QTest::keyClick(track, Qt::Key_Return);
    EXPECT_TRUE(track->isChecked());
}

TEST_F(KeyboardConventionsTest, EscapeOnAPageGoesBackByItsVisibleBackArrow) {
    int backs = 0;
    int hiddenBacks = 0;
    QPushButton* hiddenBack = counted("", hiddenBacks);
    KeyboardConventions::markAsBackArrow(hiddenBack);
    hiddenBack->hide();
    QPushButton* back = counted("", backs);
    auto* search = add(new QLineEdit);
    showWindow();

    // No back arrow on show yet: Escape does nothing.
    QTest::keyClick(search, Qt::Key_Escape);
    EXPECT_EQ(backs + hiddenBacks, 0);

    KeyboardConventions::markAsBackArrow(back);
    QTest::keyClick(search, Qt::Key_Escape);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(hiddenBacks, 0);
}

// The menu comes first in the window's chain and the page's controls, made as its data
// came, after it: with nothing focused, Tab still starts in the page.
TEST_F(KeyboardConventionsTest, TabWithNothingFocusedStartsInTheMarkedContent) {
    QPushButton* menuEntry = add(new QPushButton("Sales"));
    auto* page = add(new QWidget);
    auto* pageLayout = new QVBoxLayout(page);
    KeyboardConventions::markAsTabStart(page);
    showWindow();
    auto* hidden = new QPushButton("Hidden");
    auto* open = new QPushButton("Open");
    pageLayout->addWidget(hidden);
    pageLayout->addWidget(open);
    hidden->hide();
    QApplication::processEvents();

    auto tabWithNothingFocused = [&] {
        if (QWidget* focused = window.focusWidget())
            focused->clearFocus();
        ASSERT_EQ(window.focusWidget(), nullptr);
        QTest::keyClick(&window, Qt::Key_Tab);
    };

    // A page with no control to take the focus leaves Tab to the window.
    open->setEnabled(false);
    tabWithNothingFocused();
    EXPECT_TRUE(menuEntry->hasFocus());

    open->setEnabled(true);
    tabWithNothingFocused();
    EXPECT_TRUE(open->hasFocus());
    ASSERT_NE(ring(), nullptr);
    EXPECT_EQ(ring()->target(), open);

    // From there Tab goes on round the whole window, the menu included.
    QTest::keyClick(open, Qt::Key_Tab);
    EXPECT_TRUE(menuEntry->hasFocus());
}

TEST_F(KeyboardConventionsTest, FocusFromTheKeyboardShowsOneRingAndAClickDoesNot) {
    int presses = 0;
    QPushButton* first = counted("First", presses);
    QPushButton* second = counted("Second", presses);
    auto* card = add(new AppCard(new QLabel("Riverside Hardware")));
    card->setTapAction([] {});
    auto* field = add(appField("Name"));
    showWindow();

    // A field draws its own ring; none stands around it.
    field->lineEdit()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(ring(), nullptr);
    EXPECT_TRUE(field->frame()->hasFocusWithin());

    first->setFocus(Qt::TabFocusReason);
    ASSERT_NE(ring(), nullptr);
    EXPECT_EQ(ring()->target(), first);
    EXPECT_EQ(ring()->geometry(), first->geometry().adjusted(-3, -3, 3, 3));

    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(second->hasFocus());
    ASSERT_NE(ring(), nullptr);
    EXPECT_EQ(ring()->target(), second);

    card->setFocus(Qt::BacktabFocusReason);
    ASSERT_NE(ring(), nullptr);
    EXPECT_EQ(ring()->target(), card);

    first->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(ring(), nullptr);
}

} // namespace

namespace {

// The buttons of a page header stand packed in their row; the ring around one of them
// is drawn whole, not cut down to its corners by the row.
TEST_F(KeyboardConventionsTest, TheRingAroundAPackedButtonIsDrawnWhole) {
    auto* before = add(new QPushButton("Before"));
    auto* addContact = new QPushButton("Add contact");
    add(new PageHeader("Customers & suppliers", "Everyone you sell to.", {addContact}));
    showWindow();
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(addContact->hasFocus());
    ASSERT_NE(ring(), nullptr);
    auto ringed = [&] {
        QWidget* host = ring()->parentWidget();
        return host->rect().contains(ring()->geometry()) &&
               ring()->geometry() ==
                   QRect(addContact->mapTo(host, QPoint(0, 0)), addContact->size()).adjusted(-3, -3, 3, 3);
    };
    EXPECT_TRUE(ringed());

    // It follows the button when the header lays its row out anew.
    window.resize(900, 400);
    QApplication::processEvents();
    EXPECT_TRUE(ringed());
}

} // namespace
