/*
 * Sets up a centred label with a fixed text; colours, padding and text size come from the style
 * sheet, the letter spacing from the font.
 */
#include "app/shell/test_banner.h"

TestBanner::TestBanner(QWidget* parent)
    : WrappingLabel("TEST COMPANY  -  practice data only. Nothing in here is real.", parent) {
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("background: #F59E0B; color: white; font-weight: 700; font-size: 13px; padding: 7px;");
    QFont spaced = font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    setFont(spaced);
}
