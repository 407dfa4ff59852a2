#pragma once

#include <QList>

class QWidget;

// The widgets one under another, `spacing` apart, without margins.
QWidget* columnOf(const QList<QWidget*>& widgets, int spacing = 14);
