/*
 * Lays titled cards out in a grid and moves them between side by side and one column as the page's
 * width crosses narrowWidth. addSection records each card with its cell, and place turns such a
 * record into a grid position for the current mode; a resize runs place again over the records.
 * The free functions row and column gather loose widgets into one holder, ready to be a section's
 * content.
 */
#include "tour/gallery_page.h"

#include "shared/theme/text_style.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/flow_layout.h"
#include "shared/widgets/scrolling_page.h"
#include "shared/widgets/wrapping_label.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

GalleryPage::GalleryPage(const QString& title, const QString& subtitle) {
    setProperty("page", true);
    // A QWidget subclass does not paint a style sheet background unless this attribute is set.
    setAttribute(Qt::WA_StyledBackground);
    QVBoxLayout* layout = scrollingColumn(this, 4);
    layout->setContentsMargins(32, 28, 32, 28);
    layout->addWidget(styledLabel(title, TextStyle::headlineMedium));
    auto* sub = new WrappingLabel(subtitle);
    setTextStyle(sub, TextStyle::bodySmall);
    layout->addWidget(sub);
    layout->addSpacing(20);
    _grid = new QGridLayout;
    _grid->setSpacing(16);
    layout->addLayout(_grid);
    // Takes up the spare height, so the cards stay at the top of a tall window.
    layout->addStretch(1);
}

void GalleryPage::addSection(const QString& title, QWidget* content, int row, int column, int columnSpan) {
    auto* inner = new QWidget;
    auto* layout = new QVBoxLayout(inner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* heading = new WrappingLabel(title);
    setTextStyle(heading, TextStyle::titleMedium);
    layout->addWidget(heading);
    layout->addWidget(content);
    // Keeps heading and content at the top when a taller neighbour in the same grid row stretches
    // this card.
    layout->addStretch(1);
    // The record goes in first, because place searches _sections and needs at least one entry
    // there.
    _sections.push_back({new AppCard(inner, 20), row, column, columnSpan});
    place(_sections.back());
}

// Side by side on a wide window, one under the other on a narrow one.
void GalleryPage::place(const Section& section) {
    const int columns = std::max_element(_sections.begin(), _sections.end(), [](const Section& a, const Section& b) {
                            return a.column + a.span < b.column + b.span;
                        })->column + 1;
    if (_oneColumn)
        _grid->addWidget(section.card, section.row * columns + section.column, 0);
    else
        _grid->addWidget(section.card, section.row, section.column, 1, section.span);
}

void GalleryPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A width of exactly 1200 still counts as wide. Most resizes stay on one side of the limit and
    // leave the grid untouched.
    const bool oneColumn = width() < narrowWidth;
    if (oneColumn == _oneColumn)
        return;
    // place reads this flag, so it changes before the cards are put back.
    _oneColumn = oneColumn;
    // removeWidget only takes a card out of the layout; the card keeps its parent and lives on to
    // be added again.
    for (const Section& section : _sections)
        _grid->removeWidget(section.card);
    for (const Section& section : _sections)
        place(section);
}

namespace {

QWidget* box(QBoxLayout* layout, std::initializer_list<QWidget*> widgets, int spacing) {
    auto* holder = new QWidget;
    // With the layout already on the holder, addWidget makes each widget a child of the holder,
    // which then deletes them along with itself.
    holder->setLayout(layout);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return holder;
}

} // namespace

// Wraps onto further rows where the page is narrow.
QWidget* row(std::initializer_list<QWidget*> widgets, int spacing) {
    auto* holder = new QWidget;
    auto* layout = new FlowLayout(holder, spacing, spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return holder;
}

QWidget* column(std::initializer_list<QWidget*> widgets, int spacing) {
    return box(new QVBoxLayout, widgets, spacing);
}
