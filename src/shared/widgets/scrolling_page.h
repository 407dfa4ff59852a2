#pragma once

class QVBoxLayout;
class QWidget;

// Makes `page` a page that scrolls vertically as a whole and gives the column its
// content goes into (no margins, the given spacing).
QVBoxLayout* scrollingColumn(QWidget* page, int spacing = 0);
