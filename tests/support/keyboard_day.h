#pragma once

#include "core/database/local_store.h"
#include "core/providers/app_context.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/button_text.h"
#include "shared/widgets/table_rows_view.h"
#include "support/keyboard.h"
#include "support/program_window.h"

#include <QAbstractButton>

#include <functional>
#include <optional>

// A day's work in the test company by keys alone, in the program's own window: each
// step starts from the chip of the page's tab and reaches everything else by Tab.
class KeyboardDayTest : public ::testing::Test {
protected:
    using Books = ProgramWindow::Books;

    void open(const QString& location) {
        program.emplace(Books::testCompany, location);
        keyboard::activate(program->window());
    }

    LocalStore& store() { return program->app().context().localStore(); }

    // Presses Tab until the focus is on what `wanted` accepts; false after `most` presses.
    static bool tabUntil(const std::function<bool(QWidget*)>& wanted, int most = 60) {
        for (int presses = 0; presses < most; ++presses) {
            keyboard::tab();
            if (keyboard::focused() && wanted(keyboard::focused()))
                return true;
        }
        return false;
    }

    static std::function<bool(QWidget*)> buttonNamed(const QString& text) {
        return [text](QWidget* widget) {
            auto* button = qobject_cast<QAbstractButton*>(widget);
            return button && shownText(button) == text;
        };
    }

    // The focus moved on to a table whose rows hold `text`.
    static std::function<bool(QWidget*)> tableHolding(const QString& text) {
        return [text](QWidget* widget) {
            auto* rows = qobject_cast<TableRowsView*>(widget);
            if (!rows)
                return false;
            for (int row = 0; row < rows->model()->rowCount(); ++row)
                if (rows->rowText(row).contains(text))
                    return true;
            return false;
        };
    }

    // What has the focus, as the user reads it: a button's text, else its kind.
    static QString focusedName() {
        QWidget* widget = keyboard::focused();
        if (!widget)
            return "(nothing)";
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (!button)
            return widget->metaObject()->className();
        return shownText(button).isEmpty() ? button->toolTip() : shownText(button);
    }

    // Walks the focused table down to the first row that holds `text`.
    static bool arrowTo(const QString& text) {
        auto* rows = qobject_cast<TableRowsView*>(keyboard::focused());
        if (!rows)
            return false;
        for (int steps = 0; steps < rows->model()->rowCount(); ++steps) {
            if (rows->rowText(rows->currentIndex().row()).contains(text))
                return true;
            keyboard::press(Qt::Key_Down);
        }
        return rows->rowText(rows->currentIndex().row()).contains(text);
    }

    // Starts on the page's tab chip of that name, as the user reaching it by Tab would.
    void startOnTab(const QString& chip) {
        ASSERT_TRUE(tabUntil(buttonNamed(chip))) << chip.toStdString();
    }

    static AppDialog* openDialog() {
        for (int round = 0; round < 100; ++round) {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<AppDialog*>(top); dialog && dialog->isVisible())
                    return dialog;
            settle(10);
        }
        return nullptr;
    }

    Rows live(const char* table) { return store().list(table); }

    std::optional<ProgramWindow> program;
};
