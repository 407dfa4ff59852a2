/*
 * Turns table rows into blocks of widgets, built on demand. appendRows calls block for each new
 * row, and block asks the cell source for every column, wraps each cell in a widget and lays it
 * out as a line. _blocks is in row order, so a block's index is its row number; the focus methods
 * rely on that.
 */
#include "shared/widgets/stacked_rows.h"

#include "shared/theme/text_style.h"
#include "shared/widgets/cell_label.h"
#include "shared/widgets/stacked_block.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A cell's own widget factory comes first, then its chip, and plain text is the fallback. The
// widget has no parent yet; it gets one when its line joins the block's layout.
QWidget* widgetFor(Cell cell, bool right) {
    if (cell.widget)
        return cell.widget();
    if (cell.chip)
        return new StatusChip(*cell.chip);
    // The line's side replaces the alignment the cell came with.
    cell.right = right;
    return new CellLabel(std::move(cell));
}

// A line of the block: the cell at the start, or at the end when `right`.
QHBoxLayout* line(QWidget* leading, QWidget* content, bool right) {
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (leading)
        layout->addWidget(leading);
    if (right)
        layout->addStretch();
    // On the right, the stretch before the content takes the spare width and the content keeps its
    // natural size. On the left, the content's own cell takes that width.
    layout->addWidget(content, right ? 0 : 1, (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return layout;
}

QFrame* divider() {
    auto* frame = new QFrame;
    frame->setProperty("divider", true);
    frame->setFixedHeight(1);
    return frame;
}

} // namespace

StackedRows::StackedRows(const std::vector<TableColumn>& columns, const CellSource& cells, const RowAction& onTap,
                         QWidget* parent)
    : QWidget(parent), _columns(columns), _cells(cells), _onTap(onTap) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

// With 3 blocks present, a count of 2 builds rows 3 and 4. Without columns there is no heading
// cell to ask for, so nothing is added.
void StackedRows::appendRows(int count) {
    if (_columns.empty())
        return;
    // Shown at once, so they count in the size this reports before the layout gets round to it.
    const auto add = [this](QWidget* widget) {
        layout()->addWidget(widget);
        widget->show();
    };
    const int first = static_cast<int>(_blocks.size());
    for (int row = first; row < first + count; ++row) {
        // The divider goes before a row, so the first row has none above it and the last none
        // below, even when rows arrive in several calls.
        if (row > 0)
            add(divider());
        _blocks.push_back(block(row));
        add(_blocks.back());
    }
}

// Only focus on the block itself counts; a control inside a block gives -1.
int StackedRows::focusedRow() const {
    const QWidget* focused = window()->focusWidget();
    const auto found = std::find(_blocks.begin(), _blocks.end(), focused);
    return found == _blocks.end() ? -1 : static_cast<int>(found - _blocks.begin());
}

void StackedRows::focusRow(int row) {
    // Only the upper end is clamped, so `row` must be 0 or more: with 5 blocks, row 9 focuses
    // block 4.
    if (!_blocks.empty())
        _blocks[std::min(row, static_cast<int>(_blocks.size()) - 1)]->setFocus(Qt::OtherFocusReason);
}

StackedBlock* StackedRows::block(int row) {
    // Without a row action the block gets an empty function, which makes it untappable.
    auto* block = new StackedBlock(_onTap ? std::function<void()>([onTap = _onTap, row] { onTap(row); }) : nullptr);
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(lineSpacing);
    layout->addLayout(line(nullptr, widgetFor(_cells(row, 0), false), false));
    for (int column = 1; column < static_cast<int>(_columns.size()); ++column) {
        const QString& label = _columns[column].label;
        // A column without a label gets no caption, and its cell moves to the end of the line.
        if (label.isEmpty()) {
            layout->addLayout(line(nullptr, widgetFor(_cells(row, column), true), true));
            continue;
        }
        QLabel* caption = styledLabel(label, TextStyle::label);
        // Captions line up at the usual width, and a longer one is shown whole.
        caption->setMinimumWidth(labelWidth);
        // Fixed keeps the caption at its hint but not under the minimum: a hint of 80 gives 104,
        // one of 130 gives 130.
        caption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        layout->addLayout(line(caption, widgetFor(_cells(row, column), false), false));
    }
    return block;
}
