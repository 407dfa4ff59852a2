#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The texts on show in `window` that do not fit their box: buttons, chips, tabs, labels
// that are not wrapped, table headings, and the cells that must be shown whole (figures,
// dates, codes, chips). Each is named
// with its kind, its text and the width it needs against the width it has.
QStringList textsThatDoNotFit(QWidget* window);
