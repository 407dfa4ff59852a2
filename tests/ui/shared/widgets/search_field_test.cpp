/*
 * Checks that a SearchField reports its text after each edit, deletions included, and that its
 * width adapts to the window in both directions.
 */
#include "shared/widgets/search_field.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(SearchFieldTest, ReportsTheTextAtEveryKeystroke) {
    QStringList seen;
    SearchField field([&](const QString& text) { seen.append(text); }, "Search contacts");
    EXPECT_EQ(field.lineEdit()->placeholderText(), "Search contacts");
    QTest::keyClicks(field.lineEdit(), "Ac");
    QTest::keyClick(field.lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(seen, (QStringList{"A", "Ac", "A"}));
}

TEST(SearchFieldTest, WidthFollowsTheWindow) {
    QWidget window;
    auto* field = new SearchField({}, "Search");
    (new QVBoxLayout(&window))->addWidget(field);
    window.resize(1000, 500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(field->width(), 280);
    window.resize(300, 500);
    QCoreApplication::processEvents();
    // At 300 the window leaves 300 - 56 = 244, less than the usual 280, so the field shrinks. At
    // 1000 it would leave 944, so 280 holds.
    EXPECT_EQ(field->width(), 300 - 56);
    window.resize(1000, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(field->width(), 280);
}
