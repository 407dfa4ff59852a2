#pragma once

class QKeyEvent;
class QPainter;
class QRect;

// A table row reached from the keyboard, as a line of the wide table or as a block on a
// phone: one look and one key to open it.

// The theme's focus ring over the band tint, drawn inside the row so the card's edge
// does not cut it.
void paintRowFocus(QPainter& painter, const QRect& row);

// Return, Enter or space, with no modifier: what opens the row.
bool opensRow(const QKeyEvent* event);
