#pragma once

#include <vector>

class QWidget;

// Puts the Tab stops inside the given blocks one block after another, in this order;
// the stops of one block keep their order among themselves.
void setTabOrderOf(const std::vector<QWidget*>& blocks);

// Keeps the Tab stops of a page's blocks in this order (header, tabs, content): now,
// and again whenever one of the blocks lays out new controls (a section showing what
// it loaded), which would otherwise come last in the window, after the side menu.
// Called again with other blocks, it keeps those instead.
void keepTabOrderOf(QWidget* page, const std::vector<QWidget*>& blocks);

// Gives the focus to the first field (a text box or a drop-down) in the Tab order
// under `root`; false when it holds none.
bool focusFirstField(QWidget* root);

// Gives the focus to the first control in the Tab order under `root` that can take it
// now; false when it holds none.
bool focusFirstStop(QWidget* root);

// The Tab stops under `root` that can take the focus now, in the order Tab reaches them.
std::vector<QWidget*> usableTabStops(QWidget* root);

// Whether a widget is a field: a text box or a drop-down.
bool isField(const QWidget* widget);
