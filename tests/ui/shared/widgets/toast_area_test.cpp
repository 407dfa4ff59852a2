/*
 * Exercises the messages that float over a window: their width and place, how long they stay, what
 * their buttons do and where those come in the Tab order. The fixture's tests reach a window's
 * area through the window or a widget inside it, show a message and read it back through
 * current(). An area shows one message at a time, so current() is asked again after each new one.
 */
#include "shared/theme/app_colors.h"
#include "shared/widgets/toast.h"
#include "shared/widgets/toast_area.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

// Up to 520 px the width is the window less 12 px a side: 520 - 24 = 496 and 360 - 24 = 336. From
// 521 it is fixed at 460, so it drops by 36 px at the switch.
TEST(ToastWidth, SpansNarrowWindowsWithAMarginAndIsFixedOnWideOnes) {
    const struct {
        double window;
        int width;
    } cases[] = {{520, 496}, {521, 460}, {1360, 460}, {360, 336}};
    for (const auto& c : cases)
        EXPECT_EQ(toastWidth(c.window), c.width) << c.window;
}

class ToastAreaTest : public ::testing::Test {
protected:
    // The window has to be shown, since isVisible() is false for whatever lies in a hidden one.
    ToastAreaTest() {
        window.resize(800, 600);
        child = new QWidget(&window);
        window.show();
    }

    // A removed toast can remain a child of the window until its deferred deletion runs, so only
    // visible ones count.
    std::vector<Toast*> visibleToasts() const {
        std::vector<Toast*> shown;
        for (auto* toast : window.findChildren<Toast*>())
            if (toast->isVisible())
                shown.push_back(toast);
        return shown;
    }

    // The window owns the child as its parent, so the raw pointer needs no delete.
    QWidget window;
    QWidget* child;
};

TEST_F(ToastAreaTest, NewMessageReplacesTheOneShowingAtTheBottomCentre) {
    toast(child, "Invoice saved");
    toast(child, "Could not post", true);
    const auto shown = visibleToasts();
    ASSERT_EQ(shown.size(), 1u);
    Toast* current = ToastArea::of(&window).current();
    EXPECT_EQ(shown[0], current);
    EXPECT_EQ(current->text(), "Could not post");
    EXPECT_EQ(current->background(), AppColors::red);
    EXPECT_EQ(current->geometry().width(), 460);
    EXPECT_EQ(current->geometry().left(), (800 - 460) / 2);
    // QRect::bottom() is top + height - 1; adding 1 gives the real lower edge, 24 px above the
    // window's.
    EXPECT_EQ(current->geometry().bottom() + 1, 600 - 24);

    window.resize(500, 400);
    // Lets pending layout work run before the geometry is read again: 500 - 24 = 476 wide, 12 px
    // from the left.
    QApplication::processEvents();
    EXPECT_EQ(current->geometry().width(), 476);
    EXPECT_EQ(current->geometry().left(), 12);
    EXPECT_EQ(current->geometry().bottom() + 1, 400 - 24);

    // A message without the error flag is back to ink: the red belongs to the message, not to the
    // area.
    toast(child, "Saved");
    EXPECT_EQ(ToastArea::of(child).current()->background(), AppColors::ink);
}

TEST_F(ToastAreaTest, MessageWidthOverridesTheRuleWithinTheWindow) {
    auto& area = ToastArea::of(child);
    area.show(FloatingMessage{.text = "Saved to /tmp/a.csv", .width = 380});
    EXPECT_EQ(area.current()->width(), 380);
    // 380 fits and is taken as given; 900 does not, and is held to the window less its margins,
    // 776.
    area.show(FloatingMessage{.text = "Saved to /tmp/a.csv", .width = 900});
    EXPECT_EQ(area.current()->width(), 800 - 24);
}

// A path has no spaces to wrap at: it breaks where the line ends rather than being cut.
TEST_F(ToastAreaTest, ALongFileNameWrapsWholeAndTheMessageKeepsItsText) {
    const QString text = "The backup could not be restored: disk full. Your books are as they were. The backup's "
                         "database was kept as /home/thandi/.local/share/Quillmere/"
                         "fernhollow_3f2b9c1e-8d4a-4c7b-9e11-5a6f0d2c8b7e.sqlite.restore.failed-"
                         "2026-12-17T10-22-22.049567Z.";
    auto& area = ToastArea::of(child);
    area.show(FloatingMessage{.text = text.toStdString(), .width = 560, .persistent = true});
    QApplication::processEvents();
    ASSERT_NE(area.current(), nullptr);
    EXPECT_EQ(area.current()->text(), text);
    auto* label = area.current()->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    // Lays the label's text out again in its own font and width, with 10000 px of height so that
    // nothing limits the lines. This mode breaks only between words, so a stretch with no place to
    // break would come out wider than the label and fail the first check.
    const QRect lines = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap,
                                                          label->text());
    EXPECT_LE(lines.width(), label->width());
    EXPECT_GE(label->height(), lines.height());
}

TEST_F(ToastAreaTest, PlainMessageGoesAwayByItselfAndPersistentOneStays) {
    auto& area = ToastArea::of(child);
    // A short display time keeps the test quick; the 2000 ms below is only an upper limit.
    area.setDisplayTime(20ms);
    area.showText("Done");
    EXPECT_TRUE(QTest::qWaitFor([&] { return area.current() == nullptr; }, 2000));

    area.show(FloatingMessage{.text = "Saved to report.pdf", .persistent = true});
    // Five times the display time, so a persistent message that was timed after all would be gone
    // by now.
    QTest::qWait(100);
    ASSERT_NE(area.current(), nullptr);
    ASSERT_NE(area.current()->closeButton(), nullptr);
    QTest::mouseClick(area.current()->closeButton(), Qt::LeftButton);
    EXPECT_EQ(area.current(), nullptr);
    EXPECT_TRUE(visibleToasts().empty());
}

TEST_F(ToastAreaTest, ActionRunsOnceAndRemovesItsMessage) {
    auto& area = ToastArea::of(child);
    int opened = 0;
    area.show(FloatingMessage{.text = "Saved to report.pdf",
                              .actionLabel = "Open",
                              .action = [&] { ++opened; },
                              .persistent = true});
    QPushButton* action = area.current()->actionButton();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), "Open");
    QTest::mouseClick(action, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(area.current(), nullptr);
    // Deferred deletions otherwise wait for the event loop; flushing them shows that the toast is
    // destroyed, not just hidden.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.findChildren<Toast*>().empty());
}

TEST_F(ToastAreaTest, EachWindowHasItsOwnArea) {
    // A widget without a parent is a window of its own, even when not shown.
    QWidget other;
    EXPECT_EQ(&ToastArea::of(child), &ToastArea::of(&window));
    EXPECT_NE(&ToastArea::of(&other), &ToastArea::of(&window));
}

} // namespace

namespace {

// A message that stays puts its buttons in the Tab order right after the control that
// led to it, not at the end of the window's chain.
TEST(ToastAreaTabOrder, AStayingMessagesButtonsFollowTheControlThatLedToIt) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* save = new QPushButton("Save PDF");
    auto* next = new QPushButton("Next");
    layout->addWidget(save);
    layout->addWidget(next);
    window.resize(800, 600);
    window.show();
    QApplication::setActiveWindow(&window);
    // Without an active window focusWidget() may be null, and the key clicks below need a widget
    // to go to.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* later = new QPushButton("Built later", &window); // as a page's loaded content is
    later->show();
    // The focus must be on this button before the message is shown, as that is how the area can
    // tell which control led to it.
    save->setFocus(Qt::TabFocusReason);
    ToastArea::of(&window).show({.text = "Saved to a.pdf", .actionLabel = "Open", .action = [] {}, .persistent = true});
    Toast* shown = ToastArea::of(&window).current();
    ASSERT_NE(shown, nullptr);

    std::vector<QWidget*> walked;
    // Each Tab goes to whichever widget has the focus by then, so four of them walk the chain from
    // the save button.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(walked, (std::vector<QWidget*>{shown->actionButton(), shown->closeButton(), next, later}));
}

} // namespace
