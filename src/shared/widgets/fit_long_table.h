#pragma once

class AppTableView;

// A table inside the scrolling page: as tall as its rows while they are few, else a
// window of rows that scrolls on its own, so a long list is never laid out whole.
void fitLongTable(AppTableView* table);
