#pragma once

class QWidget;

// Scrolls the page that holds `widget` until the widget is in view, once the layout
// has made room for it (a message that has just appeared).
void bringIntoView(QWidget* widget);
