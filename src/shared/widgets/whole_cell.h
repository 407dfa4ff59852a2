#pragma once

#include "shared/widgets/cell.h"

#include <QString>

// Text that is a figure, a date or a code ("E 1,250.00", "16 Dec 2026", "JE-20261203-0001",
// "BILL-00012"): it has a digit and no word of four letters or more, or is a code of
// capitals and digits joined by hyphens. Such text is shown whole; other
// text (names, descriptions) may be cut at its end.
bool isFigureText(const QString& text);

// A cell that must be shown whole: a chip, a widget, a right-aligned amount, a figure or
// a fixed text marked whole.
bool isWholeCell(const Cell& cell);
