/*
 * Checks that a business card keeps its buttons, chips and long name readable in a narrow and in a
 * wide window. Each pass lays out a fresh card in a real window and measures the resulting
 * geometry.
 */
#include "features/businesses/presentation/business_entry_card.h"

#include "shared/widgets/status_chip.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Lying inside the card is not enough: a part squeezed below its size hint would fit and still cut
// its text, so the width is checked too.
bool showsWhole(const QWidget* part, const QWidget* card) {
    const QRect inCard(part->mapTo(card, QPoint(0, 0)), part->size());
    return part->isVisibleTo(card) && card->rect().contains(inCard) && part->width() >= part->sizeHint().width();
}

// On a phone the buttons leave the text its room; on a wide window they stand beside it.
TEST(BusinessEntryCardTest, ChipsAndButtonsShowWholeAndTheNameWrapsOnEveryWidth) {
    const BusinessEntry entry =
        BusinessEntry::blank("b2").copyWith({.name = "Mbabane Hardware and Building Supplies", .mode = "offline"});
    for (const int width : {362, 900}) {
        SCOPED_TRACE(width);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* card = new BusinessEntryCard(entry, false, [] {}, [] {});
        column->addWidget(card);
        column->addStretch(1);
        window.resize(width, 400);
        window.show();
        QApplication::processEvents();
        // A layout can force its window wider than asked, so an equal width proves that the card
        // really fits into 362 pixels.
        EXPECT_EQ(window.width(), width);
        EXPECT_TRUE(window.rect().contains(card->geometry()));
        for (const QWidget* button : {static_cast<QWidget*>(card->removeButton()), static_cast<QWidget*>(card->openButton())})
            EXPECT_TRUE(showsWhole(button, card)) << qPrintable(static_cast<const QPushButton*>(button)->text());
        const auto chips = card->findChildren<StatusChip*>();
        ASSERT_FALSE(chips.empty());
        for (const StatusChip* chip : chips)
            EXPECT_TRUE(showsWhole(chip, card));
        const QLabel* name = nullptr;
        for (const QLabel* label : card->findChildren<QLabel*>())
            if (label->text() == "Mbabane Hardware and Building Supplies")
                name = label;
        ASSERT_NE(name, nullptr);
        // The height must hold all wrapped lines, and the next check catches a single word too
        // long to wrap.
        EXPECT_GE(name->height(), name->heightForWidth(name->width()));
        EXPECT_LE(name->fontMetrics().boundingRect(QRect(0, 0, name->width(), 1000), Qt::TextWordWrap, name->text()).width(),
                  name->width());
    }
}

} // namespace
