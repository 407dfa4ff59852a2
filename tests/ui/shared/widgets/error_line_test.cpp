/*
 * Checks that an error line is red, semi-bold and unwrapped under the application's style sheet.
 */
#include "shared/widgets/error_line.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_theme.h"

#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(ErrorLineTest, RedSemiBoldUnderTheTheme) {
    QWidget form;
    form.setStyleSheet(AppTheme::light().styleSheet);
    auto* line = new ErrorLine("You have allocated more than the amount.");
    (new QVBoxLayout(&form))->addWidget(line);
    form.show();
    // Style sheet rules take effect on polishing, so this must come before the font and colours
    // are read.
    line->ensurePolished();
    EXPECT_EQ(line->text(), "You have allocated more than the amount.");
    EXPECT_EQ(line->font().weight(), QFont::DemiBold);
    EXPECT_EQ(line->palette().color(QPalette::WindowText), AppColors::red);
    EXPECT_FALSE(line->wordWrap());
}
