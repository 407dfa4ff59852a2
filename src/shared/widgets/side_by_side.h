#pragma once

#include <QList>

class QWidget;

// The widgets side by side, top-aligned, sharing the width equally, 14 pixels apart.
QWidget* sideBySide(const QList<QWidget*>& widgets);

// The same, but one under another while the window is phone-sized.
QWidget* sideBySideStackedOnPhone(const QList<QWidget*>& widgets);
