/*
 * Checks how a PageHeader arranges its title, subtitle and actions as the window's width changes:
 * actions beside the title in a wide window, under it in a narrow one. The tests show a real
 * window, let the layout settle and compare the geometry of the header's parts. Several resize one
 * window instead of making a new one, because a layout can also go wrong by keeping something from
 * its earlier width.
 */
#include "shared/widgets/page_header.h"
#include "shared/widgets/scrolling_page.h"
#include "shared/widgets/wrapping_label.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window of the given width holding the header at its top.
struct HeaderWindow {
    // Without margins the header is exactly as wide as the window, so a test can use the window's
    // width as the header's. The stretch takes the spare height, which leaves the header at the
    // height it asks for.
    explicit HeaderWindow(int width, QList<QWidget*> actions = {}, QString subtitle = "All your invoices") {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        header = new PageHeader("Sales", subtitle, std::move(actions));
        layout->addWidget(header);
        layout->addStretch();
        window.resize(width, 700);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Layout follows a resize through the event loop, so geometry read before the events are
    // processed could still be the old one.
    void resize(int width) {
        window.resize(width, 700);
        QCoreApplication::processEvents();
    }

    QWidget window;
    PageHeader* header;
};

// Makes new buttons at each call, since a widget can have just one parent and so cannot serve two
// headers.
QList<QWidget*> twoActions() {
    return {new QPushButton("New invoice"), new QPushButton("Export")};
}

QString titleStyle(const PageHeader& header) {
    return header.titleLabel()->property("textStyle").toString();
}

} // namespace

TEST(PageHeaderTest, PhoneWindowWithoutActionsShowsTheTitleBlockAloneAboveTheFixedSpace) {
    HeaderWindow phone(400, {}, "");
    EXPECT_EQ(phone.header->actionArea(), nullptr);
    EXPECT_EQ(titleStyle(*phone.header), "headlineSmall");
    // The equality is exact, so space kept for the empty subtitle or the missing actions would
    // fail it.
    EXPECT_EQ(phone.header->height(), phone.header->titleLabel()->height() + PageHeader::bottomSpace);
}

TEST(PageHeaderTest, ActionsStandRightOfTheTitleOnDesktopAndUnderItOnPhone) {
    HeaderWindow desktop(1000, twoActions());
    const QWidget* actions = desktop.header->actionArea();
    const QLabel* title = desktop.header->titleLabel();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(titleStyle(*desktop.header), "headlineMedium");
    EXPECT_GT(actions->x(), title->geometry().right());
    EXPECT_EQ(actions->y(), title->y()); // top-aligned

    // The same header goes from 1000 to 400 and back up to 900, which checks that the stacked
    // arrangement is undone as well as entered.
    desktop.resize(400);
    EXPECT_EQ(titleStyle(*desktop.header), "headlineSmall");
    EXPECT_GT(actions->y(), title->geometry().bottom());
    EXPECT_EQ(actions->x(), 0);

    desktop.resize(900);
    EXPECT_EQ(titleStyle(*desktop.header), "headlineMedium");
    EXPECT_GT(actions->x(), title->geometry().right());
}

TEST(PageHeaderTest, ALongTitleAndSubtitleAreCutWithAnEllipsisAndNeverWidenTheWindow) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    const QString longText(9999, QChar('W'));
    auto* header = new PageHeader(longText, longText, twoActions());
    layout->addWidget(header);
    window.resize(1000, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A label normally asks for the width of its whole text, and the layout would pass that on as
    // the window's minimum. The hint staying within 1000 shows that the header does not pass on
    // the width of 9999 letters.
    EXPECT_LE(window.minimumSizeHint().width(), 1000);
    EXPECT_LE(header->width(), 1000);
    EXPECT_TRUE(header->titleLabel()->text().endsWith(QChar(0x2026)));
    EXPECT_LE(header->titleLabel()->geometry().right(), header->actionArea()->x());
}

TEST(PageHeaderTest, AWrappedSubtitleGetsTheHeightOfAllItsLinesUnderAWholeTitle) {
    QWidget window;
    QVBoxLayout* column = scrollingColumn(&window, 16);
    const QString subtitle = "One person can run several businesses and hold a different role in each; each "
                             "business keeps its own books.";
    auto* header = new PageHeader("My businesses", subtitle, twoActions());
    column->addWidget(header);
    column->addWidget(new QLabel("Below the header"));
    column->addStretch(1);
    // One window serves both widths, so the pass at 800 starts from the taller layout that 390
    // left behind.
    for (const int width : {390, 800}) {
        SCOPED_TRACE(width);
        window.resize(width, 844);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The subtitle's height depends on the width it is given, so the layout may need more than
        // one round of events to settle.
        QTest::qWait(20);
        const QLabel* title = header->titleLabel();
        const auto* sub = header->findChild<WrappingLabel*>();
        ASSERT_NE(sub, nullptr);
        // A title squeezed below its size hint would have its letters cut, which can happen when
        // the wrapped subtitle takes height from it.
        EXPECT_GE(title->height(), title->sizeHint().height());
        if (width == 390)
            EXPECT_GE(sub->heightForWidth(sub->width()), 2 * sub->fontMetrics().height()); // it wraps here
        EXPECT_GE(sub->height(), sub->heightForWidth(sub->width()));
        EXPECT_GT(sub->y(), title->geometry().bottom());
        EXPECT_EQ(header->height(), header->heightForWidth(width)); // and no gap under the lines
    }
}

// A subtitle wrapped over many lines in a narrow window gives that height back when the
// window widens, so no gap is left between the title and a one-line subtitle.
TEST(PageHeaderTest, AWidenedWindowTakesBackTheHeightANarrowOneGaveTheSubtitle) {
    HeaderWindow shown(160, {}, "What you sell, how many you have, and what it is worth.");
    const auto* sub = shown.header->findChild<WrappingLabel*>();
    ASSERT_NE(sub, nullptr);
    const int oneLine = sub->fontMetrics().height();
    // Guards the check below: unless the subtitle really stands three lines high at 160, its
    // shrinking afterwards would prove nothing.
    ASSERT_GE(sub->height(), 3 * oneLine);
    shown.resize(1000);
    QTest::qWait(20);
    // Less than two lines means that one line is left, with some room for padding around the text.
    EXPECT_LT(sub->height(), 2 * oneLine);
    EXPECT_EQ(shown.header->height(), shown.header->heightForWidth(1000));
}
