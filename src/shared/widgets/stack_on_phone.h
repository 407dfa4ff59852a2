#pragma once

class QBoxLayout;
class QWidget;

// Lays `row` out top to bottom while the window holding `watched` is phone-sized and
// left to right otherwise, following the window as it is resized.
void stackOnPhone(QBoxLayout* row, QWidget* watched);
