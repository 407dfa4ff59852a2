#pragma once

class QKeyEvent;

// Whether a key opens a picker's list or calendar without typing: Down, Alt+Down or F4.
bool opensPicker(const QKeyEvent* event);
