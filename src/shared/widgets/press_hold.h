#pragma once

class QWidget;

// Lets the buttons under `area` ignore mouse presses for one double-click interval
// from now. A page rebuilt under the pointer by a press must not take the second half
// of a double click, which was aimed at what stood there before.
void holdPresses(QWidget* area);
