#pragma once

#include <QPointer>
#include <QWidget>

// Takes the widget off the screen at once and deletes it once the event loop is back,
// as it may still be handling its own click; the pointer is left empty.
void dropLater(QPointer<QWidget>& widget);
