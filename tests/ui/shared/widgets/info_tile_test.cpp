/*
 * Checks that a tile grows to show a long figure uncut, with or without an icon, and keeps its
 * usual width for a short one.
 */
#include "shared/widgets/info_tile.h"

#include "shared/theme/app_colors.h"
#include "shared/widgets/elided_label.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <gtest/gtest.h>

TEST(InfoTileTest, AFigureLongerThanTheUsualTileWidensTheTileInsteadOfBeingCut) {
    for (const QString& icon : {QString("inventory_2"), QString()}) {
        SCOPED_TRACE(icon.toStdString());
        const QString figure = "E 123,456,789,012,345,678,901,234,567.00";
        InfoTile tile("Stock value", figure, AppColors::teal, icon);
        tile.show();
        QCoreApplication::processEvents();
        const auto* value = tile.findChild<ElidedLabel*>();
        ASSERT_NE(value, nullptr);
        // The label must be at least as wide as the figure measured in its own font.
        EXPECT_GE(value->width(), value->fontMetrics().horizontalAdvance(figure));
        EXPECT_EQ(value->text(), figure);
        // Qualified because InfoTile::width, the usual width, hides QWidget's method.
        EXPECT_GT(tile.QWidget::width(), InfoTile::width);
    }
    InfoTile small("Drafts", "0", AppColors::slate);
    EXPECT_EQ(small.QWidget::width(), InfoTile::width);
}
