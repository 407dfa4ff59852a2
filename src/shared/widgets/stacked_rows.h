#pragma once

#include "shared/widgets/table_column.h"

#include <QWidget>

#include <vector>

class StackedBlock;

// A table's rows as blocks one under the other, for phone-sized windows: the first
// column's cell heads each block, every further column adds a line of its own. Blocks
// are added as they are needed, from the first row on.
class StackedRows : public QWidget {
    Q_OBJECT
public:
    static constexpr int labelWidth = 104;
    static constexpr int lineSpacing = 6;

    StackedRows(const std::vector<TableColumn>& columns, const CellSource& cells, const RowAction& onTap,
                QWidget* parent = nullptr);

    // Adds blocks for the `count` rows that follow the last block.
    void appendRows(int count);

    const std::vector<StackedBlock*>& blocks() const { return _blocks; }
    // The row whose block has the focus in its window, or -1.
    int focusedRow() const;
    // Gives the focus to the block of `row` (the last one when there are fewer rows).
    void focusRow(int row);

private:
    StackedBlock* block(int row);

    std::vector<TableColumn> _columns;
    CellSource _cells;
    RowAction _onTap;
    std::vector<StackedBlock*> _blocks;
};
