#pragma once

#include "shared/widgets/app_table_model.h"
#include "shared/widgets/app_table_view.h"
#include "shared/widgets/form_dialog.h"
#include "ui/features/sales/sales_screen_fixture.h"

#include <QPointer>
#include <QTableView>

// The test company with the ways a test finds the form dialog that is open, saves it
// and reads table cells.
class SalesListFixture : public SalesScreenFixture {
protected:
    static FormDialog* openFormDialog() {
        FormDialog* found = nullptr;
        waitUntil([&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<FormDialog*>(top); dialog && dialog->isVisible())
                    found = dialog;
            return found != nullptr;
        });
        return found;
    }

    // Clicks save and waits until the save step is over (the dialog closed or shows its error).
    static void save(FormDialog* dialog) {
        QPointer<FormDialog> open(dialog);
        click(dialog->saveButton());
        waitUntil([&] { return !open || !open->isVisible() || !open->isBusy(); });
        settle();
    }

    static Cell cellAt(AppTableView* table, int row, int column) {
        return table->tableView()->model()->index(row, column).data(AppTableModel::CellRole).value<Cell>();
    }

    static QStringList columnTexts(AppTableView* table, int column) {
        QStringList texts;
        for (int row = 0; row < table->rowCount(); ++row)
            texts.append(cellAt(table, row, column).text);
        return texts;
    }
};
