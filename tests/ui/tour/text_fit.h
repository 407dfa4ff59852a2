#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

// The texts on show in `window` that do not fit their box: buttons, chips, tabs, labels
// that are not wrapped, table headings, the cells that must be shown whole (figures,
// dates, codes, chips), headings whole unless marked as free text (a name the user gave,
// cut with an ellipsis) and the choices pickers show clipped with no "…"; an amount or
// a date clipped in a wrapped label, a report's cell or a text box, and a number, code
// or date that an ellipsis cuts inside (a title, a cell, a picker's choice); labels whose
// box (or what their ancestors leave in view) is lower than their lines; views that
// scroll sideways or hide content with no scroll bar. Each is named with its kind, its
// text and the room it needs against the room it has.
QStringList textsThatDoNotFit(QWidget* window);

// The open menus whose text is hard to read: see-through, or with text below a contrast
// of 4.5 : 1 against their surface.
QStringList menusHardToRead();

// What does not fit the window of `size` that holds `page`: the page itself forced wider
// or taller, a dialog or popup larger than the window, a popup opened outside it.
QStringList windowsThatDoNotFit(QWidget* page, QSize size);
