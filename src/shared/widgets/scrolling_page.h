#pragma once

class QAbstractScrollArea;
class QVBoxLayout;
class QWidget;

// Makes `page` a page that scrolls vertically as a whole and gives the column its
// content goes into (no margins, the given spacing). The column is never wider than
// the viewport: nothing runs under the scroll bar.
QVBoxLayout* scrollingColumn(QWidget* page, int spacing = 0);

// The nearest scrolling page that `widget` lies on, if any.
QAbstractScrollArea* pageAround(QWidget* widget);
