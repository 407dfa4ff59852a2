#pragma once

class QHBoxLayout;
class QWidget;

// Two fields side by side, sharing the width equally, 12 pixels apart, their tops level
// whatever message shows under either; one under the other while the window is
// phone-sized, where half the width cannot hold a chosen text or a date. Laid out on
// `holder` when one is given, else a layout to nest.
QHBoxLayout* pairRow(QWidget* first, QWidget* second, QWidget* holder = nullptr);
