#pragma once

class QWidget;

// The application window a widget belongs to: its own window, or, for a widget inside
// a dialog, the window that dialog stands over. Dialogs and floating messages measure
// and attach to it, so one opened from inside a dialog still fits the whole window.
QWidget* hostWindow(QWidget* widget);
