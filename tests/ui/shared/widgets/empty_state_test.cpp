/*
 * Checks how an empty state lays out its badge, title, message and action, and that parts left out
 * create no label or button.
 */
#include "shared/widgets/empty_state.h"

#include "shared/widgets/icon_badge.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(EmptyStateTest, ShowsBadgeTitleWrappedMessageAndAction) {
    // About 200 characters, long enough to need wrapping within the message's width limit.
    const QString message = QString("Invoices you raise for your customers appear here. ").repeated(4);
    EmptyState state("receipt_long", "No invoices yet", message, new QPushButton("New invoice"));
    state.resize(900, 500);
    state.show();
    const auto* badge = state.findChild<IconBadge*>();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->size(), QSize(64, 64));
    EXPECT_EQ(badge->iconName(), "receipt_long");
    // Labels come in the order they were added, title first.
    const auto labels = state.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0]->text(), "No invoices yet");
    EXPECT_LE(labels[1]->width(), EmptyState::messageWidth);
    EXPECT_TRUE(labels[1]->wordWrap());
    const auto* action = state.findChild<QPushButton*>();
    ASSERT_NE(action, nullptr);
    EXPECT_GT(action->y(), labels[1]->geometry().bottom());
    // Centres are whole pixels, so an odd and an even width can differ by one.
    EXPECT_NEAR(action->geometry().center().x(), state.width() / 2, 1);
}

TEST(EmptyStateTest, WithoutMessageOrActionShowsOnlyBadgeAndTitle) {
    EmptyState state("inbox", "Nothing here");
    EXPECT_EQ(state.findChildren<QLabel*>().size(), 1);
    EXPECT_EQ(state.findChild<QPushButton*>(), nullptr);
}
