/*
 * Fills a Cell for each kind of content, leaving the other kinds unset.
 */
#include "shared/widgets/cell.h"

Cell cellText(QString text, CellTextOptions options) {
    return Cell{.text = std::move(text), .bold = options.bold, .color = options.color, .right = options.right,
                .whole = options.whole};
}

// Members are initialised in declared order, so the label is read before the chip is moved.
Cell cellChip(ChipLook chip, bool right) { return Cell{.text = chip.label, .right = right, .chip = std::move(chip)}; }

Cell cellWidget(std::function<QWidget*()> build, bool right) {
    return Cell{.right = right, .widget = std::move(build)};
}

