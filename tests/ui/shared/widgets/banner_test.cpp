/*
 * Checks that banner and empty-state texts wrap instead of being cut off or pushing the window
 * wider. The tests stand the widgets in shown windows and wait for exposure, so that sizes are
 * read from a layout that has run. Two of them pass the window to expectWholeText, which measures
 * the labels against their own text; the last looks at the minimum width the window would demand.
 */
#include "shared/theme/app_colors.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/wrapping_label.h"

#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Every wrapping label under the window is as tall as its text needs at its width.
void expectWholeText(QWidget& window) {
    for (const WrappingLabel* label : window.findChildren<WrappingLabel*>()) {
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
        // The label sits inside nested widgets, so its right edge is mapped to window coordinates
        // before it is compared with the window's width.
        EXPECT_LE(label->mapTo(&window, QPoint(label->width(), 0)).x(), window.width());
    }
}

TEST(BannerTest, ABannerOrEmptyStatePlacedAtTheLeftWrapsOverAsManyLinesAsItNeeds) {
    const QString message = "Could not reach the server. Check your internet connection.";
    for (const int width : {900, 360, 240}) {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        // With an alignment the layout does not stretch the banner across the column, so its
        // height has to suit a width taken from its own size hint.
        column->addWidget(new ErrorBanner(message), 0, Qt::AlignLeft);
        column->addWidget(new InfoBanner("Create a budget under Accounting > Budgets first.", AppColors::sky, "info"),
                          0, Qt::AlignLeft);
        column->addWidget(new EmptyState("check_circle", "No customer owes you anything"));
        // The stretch takes the spare height of the 800 pixel window; otherwise the labels could
        // be handed extra room that hides a height computed too small.
        column->addStretch(1);
        window.resize(width, 800);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        SCOPED_TRACE(width);
        expectWholeText(window);
    }
}

// A card of fixed width, centred on a scrolled page as the sign-in form stands, whose
// message arrives after it shows and is then replaced by a longer one.
TEST(BannerTest, ABannerInAFixedColumnOfAScrolledPageKeepsEveryLineOfANewText) {
    QScrollArea window;
    window.setWidgetResizable(true);
    auto* page = new QWidget;
    auto* centred = new QVBoxLayout(page);
    auto* card = new QWidget;
    card->setFixedWidth(420);
    auto* stack = new QVBoxLayout(card);
    auto* banner = new ErrorBanner("Wrong password.");
    stack->addWidget(banner);
    stack->addWidget(new QLabel("Email"));
    centred->addStretch(1);
    centred->addWidget(card, 0, Qt::AlignHCenter);
    centred->addStretch(1);
    window.setWidget(page);
    window.resize(1360, 840);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const QString& text : {QString("Cannot reach the server. Check your internet connection and try again."),
                               QString("Cannot reach the server. ").repeated(6)}) {
        banner->setText(text);
        // A new text only posts a layout request, so the event loop has to run before the sizes
        // are current.
        QTest::qWait(20);
        const auto* label = banner->findChild<WrappingLabel*>();
        // Guards the premise: a text that fitted on one line would pass the height check without
        // testing any wrapping.
        ASSERT_GE(label->heightForWidth(label->width()), 2 * label->fontMetrics().height()) << "it wraps";
        expectWholeText(window);
    }
}

TEST(BannerTest, AWordLongerThanTheWindowDoesNotWidenIt) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->addWidget(new ErrorBanner(QString(9999, QChar('W'))));
    window.resize(600, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The layout's minimum feeds this hint, so a label that insisted on its unbroken word would
    // show up here as far more than 600.
    EXPECT_LE(window.minimumSizeHint().width(), 600);
}

} // namespace
