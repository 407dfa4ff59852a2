#include "shared/widgets/pair_row.h"

#include "shared/widgets/app_field.h"

#include <QHBoxLayout>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A window holding a pair of fields, laid out on a holder of its own or nested in the
// window's column, as the forms do both.
struct PairWindow {
    explicit PairWindow(bool nested) {
        auto* column = new QVBoxLayout(&window);
        left = appField("Phone");
        right = appField("Email");
        if (nested) {
            column->addLayout(pairRow(left, right));
        } else {
            auto* holder = new QWidget;
            pairRow(left, right, holder);
            column->addWidget(holder);
        }
        column->addStretch(1);
    }

    void showAt(int width) {
        window.resize(width, 500);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
    }

    int boxTop(AppField* field) const { return field->frame()->mapTo(&window, QPoint()).y(); }

    QWidget window;
    AppField* left;
    AppField* right;
};

} // namespace

// A message under one field leaves the other's box where it was, level with its own.
TEST(PairRow, BoxesStayLevelWhateverMessageShowsUnderEither) {
    for (const bool nested : {false, true}) {
        for (const bool errorOnLeft : {false, true}) {
            PairWindow pair(nested);
            pair.showAt(900);
            const int top = pair.boxTop(pair.left);
            (errorOnLeft ? pair.left : pair.right)
                ->showError("Enter a valid email address, like name@example.com, so that it can be reached");
            QApplication::processEvents();
            EXPECT_EQ(pair.boxTop(pair.left), top) << "nested " << nested << " error left " << errorOnLeft;
            EXPECT_EQ(pair.boxTop(pair.right), top) << "nested " << nested << " error left " << errorOnLeft;
        }
    }
}

// On a phone the second field stands under the first at the full width, and beside it
// again once the window widens.
TEST(PairRow, StacksWhileTheWindowIsPhoneSized) {
    for (const bool nested : {false, true}) {
        PairWindow pair(nested);
        pair.showAt(390);
        EXPECT_GT(pair.boxTop(pair.right), pair.boxTop(pair.left)) << "nested " << nested;
        EXPECT_EQ(pair.right->width(), pair.left->width());
        EXPECT_GT(pair.left->width(), 300);
        pair.window.resize(900, 500);
        QApplication::processEvents();
        EXPECT_EQ(pair.boxTop(pair.right), pair.boxTop(pair.left)) << "nested " << nested;
    }
}
