#include "shared/widgets/scrolling_page.h"

#include "shared/widgets/app_card.h"
#include "shared/widgets/banner.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The right edge of `widget` in the scroll area's viewport.
int rightEdgeInViewport(const QWidget* widget, const QScrollArea* scroll) {
    return widget->mapTo(scroll->viewport(), QPoint(widget->width(), 0)).x();
}

// A phone-wide page that scrolls, holding a part that asks for more width than the
// window has: cards and banners still end beside the scroll bar, not under it.
TEST(ScrollingPage, CardsAndBannersKeepTheirRightBorderBesideTheScrollBar) {
    QWidget page;
    QVBoxLayout* column = scrollingColumn(&page, 16);
    auto* wide = new QLabel(QString(80, 'W'));
    auto* card = new AppCard(new QLabel("Card"));
    auto* banner = new InfoBanner("A banner", Qt::blue, "info");
    column->addWidget(wide);
    column->addWidget(card);
    column->addWidget(banner);
    auto* tall = new QWidget;
    tall->setFixedHeight(2000);
    column->addWidget(tall);
    page.resize(390, 600);
    page.show();
    QApplication::processEvents();

    auto* scroll = page.findChild<QScrollArea*>();
    ASSERT_TRUE(scroll->verticalScrollBar()->isVisible());
    const int visible = scroll->viewport()->width();
    EXPECT_LE(rightEdgeInViewport(card, scroll), visible);
    EXPECT_LE(rightEdgeInViewport(banner, scroll), visible);
    EXPECT_EQ(scroll->widget()->width(), visible);
}

} // namespace
