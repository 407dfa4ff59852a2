/*
 * Finds the open form dialog, the inputs inside it, toasts and table cells for payroll screen
 * tests, and gives direct access to the local store. A test opens a business first, shows a
 * screen, then waits for a dialog or toast before reading it. The waiting helpers look the result
 * up again after the wait, so a wait that runs out gives null or an empty optional, which the
 * caller has to check.
 */
#pragma once

#include "core/providers/app_context.h"
#include "shared/widgets/form_dialog.h"
#include "support/await_task.h"
#include "support/screen_fixture.h"
#include "ui/shared/widgets/find_button.h"

#include "shared/widgets/app_table.h"
#include "shared/widgets/app_table_model.h"
#include "shared/widgets/date_field.h"

#include <QApplication>
#include <QLabel>
#include <QTableView>

// Payroll screens over the test company or an empty business, with ways to reach the
// dialogs they open.
class PayrollFixture : public ScreenFixture {
protected:
    // The open form dialog over the shown window, if any.
    FormDialog* formDialog() const {
        // findChildren searches below a widget and never returns the widget itself, so this pass
        // finds dialogs that have a parent.
        for (QWidget* top : QApplication::topLevelWidgets())
            for (FormDialog* dialog : top->findChildren<FormDialog*>())
                if (dialog->isVisible())
                    return dialog;
        // A dialog without a parent is itself a top-level widget and needs this second look. Both
        // passes skip hidden dialogs, so one that was closed but still exists is not taken for the
        // open one.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<FormDialog*>(top); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }

    // Gives null when no dialog appears in time, so tests assert on the result before using it.
    FormDialog* waitForDialog() {
        waitUntil([&] { return formDialog() != nullptr; });
        return formDialog();
    }

    // The labelled text field of the widget, by its label.
    template <typename Field> static Field* fieldLabelled(QWidget* root, const QString& label) {
        // The label must lie inside the field and match exactly. The first match wins, and null
        // means no field has that label.
        for (Field* field : root->findChildren<Field*>())
            for (QLabel* text : field->template findChildren<QLabel*>())
                if (text->text() == label)
                    return field;
        return nullptr;
    }

    // Compares the whole text, not a part of it. Asking for visibility relative to the window
    // leaves out labels that are hidden within it.
    static bool hasText(QWidget* root, const QString& text) {
        for (QLabel* label : root->findChildren<QLabel*>())
            if (label->isVisibleTo(root->window()) && label->text() == text)
                return true;
        return false;
    }

    std::optional<QString> waitForToast(QWidget* widget) {
        waitUntil([&] { return toastText(widget).has_value(); });
        return toastText(widget);
    }

    // Reads through the view's own model, so row and column count as the table shows them. A cell
    // without display text gives an empty string.
    static QString textAt(AppTable<Row>* table, int row, int column) {
        return table->tableView()->model()->index(row, column).data().toString();
    }

    // Chips are not part of the display text, so the whole cell is fetched through its own role. A
    // cell without a chip gives an empty string.
    static QString chipAt(AppTable<Row>* table, int row, int column) {
        const Cell cell =
            table->tableView()->model()->index(row, column).data(AppTableModel::CellRole).value<Cell>();
        return cell.chip ? cell.chip->label : QString();
    }

    LocalStore& store() { return context->localStore(); }

    Rows live(const std::string& table) { return store().list(table); }

    // An employee written straight to the store.
    std::string addEmployee(const std::string& number, const std::string& first, const std::string& salary,
                            int active = 1, const std::string& frequency = "monthly") {
        // Skips the employee dialog and its checks, so the caller chooses the number and the
        // salary text is stored as given. Passing 0 for active makes someone who no longer works
        // here.
        Row row{{"employee_no", number},   {"first_name", first}, {"last_name", "Test"},
                {"basic_salary", salary},  {"pay_frequency", frequency}, {"is_active", active}};
        return store().save("employees", row)["id"].get<std::string>();
    }
};
