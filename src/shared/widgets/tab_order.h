#pragma once

#include <vector>

class QWidget;

// Puts the Tab stops inside the given blocks one block after another, in this order;
// the stops of one block keep their order among themselves.
void setTabOrderOf(const std::vector<QWidget*>& blocks);

// Gives the focus to the first field (a text box or a drop-down) in the Tab order
// under `root`; false when it holds none.
bool focusFirstField(QWidget* root);

// Whether a widget is a field: a text box or a drop-down.
bool isField(const QWidget* widget);
