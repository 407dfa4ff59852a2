#include "shared/widgets/status_heading.h"

#include "shared/theme/app_colors.h"
#include "shared/widgets/elided_label.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// The chip stands beside the title while the whole title fits with it, and under the
// title otherwise, so a long title keeps its room; widening brings the chip back.
TEST(StatusHeadingTest, ChipMovesUnderTheTitleOnlyWhenTheRowIsTooNarrow) {
    StatusHeading heading("Credit note CN-00001", TextStyle::titleLarge, {"Part paid", AppColors::amber}, [] {});
    heading.resize(800, heading.sizeHint().height());
    heading.show();
    QApplication::processEvents();
    const ElidedLabel* title = heading.titleLabel();
    const StatusChip* chip = heading.chip();
    EXPECT_EQ(chip->geometry().center().y(), title->geometry().center().y());
    EXPECT_GT(chip->geometry().left(), title->geometry().right());

    const int oneRow = heading.sizeHint().width();
    heading.resize(oneRow - 40, heading.height());
    QApplication::processEvents();
    heading.resize(heading.width(), heading.sizeHint().height());
    QApplication::processEvents();
    EXPECT_GT(chip->geometry().top(), title->geometry().bottom());
    EXPECT_EQ(chip->geometry().left(), title->geometry().left());
    EXPECT_EQ(title->text(), "Credit note CN-00001");

    heading.resize(800, heading.height());
    QApplication::processEvents();
    EXPECT_EQ(chip->geometry().center().y(), title->geometry().center().y());
}

} // namespace
