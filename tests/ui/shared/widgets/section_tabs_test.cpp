/*
 * Drives a row of chips, looked up by id, through real clicks and a real layout. The first test
 * follows one click through the callback, the checked state and the icon colour of both chips
 * involved; the others cover wrapping in a narrow row and a label that holds an ampersand.
 */
#include "shared/widgets/section_tabs.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

std::vector<SectionTab> tabs() {
    return {{"receipt_long", "invoices", "Invoices"},
            {"request_quote", "quotes", "Quotations"},
            {"undo", "credits", "Credit notes"}};
}

// Icons are compared as rendered at 18 px, pixel by pixel, so a wrong glyph and a wrong colour
// both fail.
bool iconIs(const QPushButton* chip, const QString& name, const QColor& colour) {
    return chip->icon().pixmap(18).toImage() == icon(name, colour, 18).pixmap(18).toImage();
}

} // namespace

TEST(SectionTabsTest, TappingAChipSelectsItAndPassesItsId) {
    QStringList changes;
    SectionTabs row(tabs(), "invoices", [&](const QString& id) { changes.append(id); });
    EXPECT_TRUE(row.chip("invoices")->isChecked());
    EXPECT_TRUE(iconIs(row.chip("invoices"), "receipt_long", AppColors::indigo));
    EXPECT_TRUE(iconIs(row.chip("quotes"), "request_quote", AppColors::slate));

    QTest::mouseClick(row.chip("quotes"), Qt::LeftButton);
    EXPECT_EQ(changes, QStringList{"quotes"});
    EXPECT_TRUE(row.chip("quotes")->isChecked());
    EXPECT_FALSE(row.chip("invoices")->isChecked());
    EXPECT_TRUE(iconIs(row.chip("quotes"), "request_quote", AppColors::indigo));
    EXPECT_TRUE(iconIs(row.chip("invoices"), "receipt_long", AppColors::slate));

    QTest::mouseClick(row.chip("quotes"), Qt::LeftButton); // tapping the selected chip keeps it selected
    EXPECT_TRUE(row.chip("quotes")->isChecked());
}

TEST(SectionTabsTest, ChipsWrapWhenTheRowIsNarrow) {
    SectionTabs row(tabs(), "invoices", {});
    // 20 px beside the first chip is too little for another one, which forces a second line.
    row.resize(row.chip("invoices")->sizeHint().width() + 20, 200);
    row.show();
    EXPECT_GT(row.chip("credits")->y(), row.chip("invoices")->y());
}

TEST(SectionTabsTest, AnAmpersandInALabelIsShownAndMakesNoShortcut) {
    SectionTabs row({{"trending_up", "pl", "Profit & loss"}}, "pl", {});
    EXPECT_TRUE(row.chip("pl")->shortcut().isEmpty());
    // Button text marks a shortcut with a single & and shows a literal one for &&, so the doubled
    // form is undone before comparing.
    EXPECT_EQ(row.chip("pl")->text().replace("&&", "&"), "Profit & loss");
}
