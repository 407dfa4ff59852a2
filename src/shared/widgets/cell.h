#pragma once

#include "shared/widgets/status_chip.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// What one table cell shows: a line of text (cut with an ellipsis), a status chip, or
// a widget built for it (row buttons). Tables paint text and chips themselves, so a
// list of thousands of rows costs no widget per cell.
struct Cell {
    QString text;
    bool bold = false;
    std::optional<QColor> color;
    bool right = false;
    // The program's own fixed words ("Opening balance"), shown whole like a figure.
    bool whole = false;
    std::optional<ChipLook> chip;
    std::function<QWidget*()> widget;
};

struct CellTextOptions {
    bool bold = false;
    std::optional<QColor> color;
    bool right = false;
    bool whole = false;
};

// One table cell's text: dark slate unless a colour is given, semi-bold when bold.
Cell cellText(QString text, CellTextOptions options = {});
Cell cellChip(ChipLook chip, bool right = false);
Cell cellWidget(std::function<QWidget*()> build, bool right = false);
