/*
 * Clicks a shown AppCard on its label and near its corner, then takes the action away and clicks
 * again.
 */
#include "shared/widgets/app_card.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(AppCardTest, AClickAnywhereOnATappableCardRunsItsActionOnce) {
    auto* label = new QLabel("Record a sale");
    AppCard card(label, 16);
    int taps = 0;
    card.setTapAction([&] { ++taps; });
    card.resize(300, 80);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));

    QTest::mouseClick(&card, Qt::LeftButton, {}, label->geometry().center());
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(2, 2));
    // Two clicks, two taps: the one on the label is not counted again by the card.
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(card.cursor().shape(), Qt::PointingHandCursor);

    card.setTapAction({});
    QTest::mouseClick(&card, Qt::LeftButton, {}, label->geometry().center());
    EXPECT_EQ(taps, 2);
}

} // namespace
