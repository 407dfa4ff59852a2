#pragma once

class QWidget;

// Gives the application window its title and sizes (1360 x 840 centred when restored,
// never below 1100 x 700), then opens it maximised with the focus.
void prepareWindow(QWidget& window);

// Ends the process at once with exit code 0.
[[noreturn]] void quitApp();
