/*
 * A main window that starts with nothing but its title.
 */
#include "app/main_window.h"

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) { setWindowTitle("Quillmere"); }
