/*
 * Shared ground for the accounting screen tests: it reads table cells as the view shows them,
 * finds and saves open dialogs, and looks up or posts ledger data directly in the store. Tests
 * name accounts by code, and accountId() turns the code into the id that rows and entries refer
 * to. The store helpers go through context, so a business must be open before they are called.
 */
#pragma once

#include "core/accounting/journal_service.h"
#include "core/providers/app_context.h"
#include "shared/widgets/app_table_model.h"
#include "shared/widgets/app_table_view.h"
#include "shared/widgets/form_dialog.h"
#include "support/await_task.h"
#include "support/screen_fixture.h"

#include <QApplication>
#include <QTableView>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The accounting screens over a business, with the ways a test reads tables and
// finds the dialog that is open.
class AccountingFixture : public ScreenFixture {
protected:
    // Reads through the view's own model, so the row is the position on screen.
    static Cell cellAt(AppTableView* table, int row, int column) {
        return table->tableView()->model()->index(row, column).data(AppTableModel::CellRole).value<Cell>();
    }

    // The first row whose cell in `column` reads `text`; -1 when none does.
    static int rowOf(AppTableView* table, int column, const QString& text) {
        for (int row = 0; row < table->rowCount(); ++row)
            if (cellAt(table, row, column).text == text)
                return row;
        return -1;
    }

    static QStringList columnTexts(AppTableView* table, int column) {
        QStringList texts;
        for (int row = 0; row < table->rowCount(); ++row)
            texts.append(cellAt(table, row, column).text);
        return texts;
    }

    // Waits for a visible top-level widget of type D and returns null if none turns up, so callers
    // assert on the result. With several open, the last one in Qt's list is returned.
    template <typename D> static D* openDialog() {
        D* found = nullptr;
        waitUntil([&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<D*>(top); dialog && dialog->isVisible())
                    found = dialog;
            return found != nullptr;
        });
        return found;
    }

    // Saves the open form dialog and waits until its save step is over.
    static void saveDialog(FormDialog* dialog) {
        // The dialog may be deleted once it closes. QPointer then turns null, where a plain
        // pointer would dangle inside the wait below.
        QPointer<FormDialog> open(dialog);
        click(dialog->saveButton());
        // Ends in one of three ways: the dialog is gone, it is hidden, or it is still shown but no
        // longer busy, as after a refused save.
        waitUntil([&] { return !open || !open->isVisible() || !open->isBusy(); });
        settle();
    }

    std::string accountId(const std::string& code) {
        const Rows rows = context->localStore().list("accounts", {.where = "code = ?", .args = {code}});
        // A missing or duplicated code fails the test here but does not stop it: the caller gets
        // an empty id, or the first match.
        EXPECT_EQ(rows.size(), 1u) << code;
        return rows.empty() ? std::string() : rows.front().value("id", "");
    }

    // Posts a two-line entry: `amount` from `credited` to `debited`.
    Row postEntry(const std::string& debited, const std::string& credited, const char* amount,
                  std::string sourceType = "manual", std::optional<Date> date = std::nullopt) {
        JournalEntryDraft draft;
        draft.date = date.value_or(clock.today());
        draft.sourceType = std::move(sourceType);
        draft.memo = "Test entry";
        // The same amount goes on both sides, so the entry balances by construction.
        draft.lines = {{.accountId = accountId(debited), .debit = Money::parse(amount)},
                       {.accountId = accountId(credited), .credit = Money::parse(amount)}};
        Row entry = context->journalService().post(draft);
        context->afterWrite();
        return entry;
    }

    Rows liveEntries() {
        // Newest first, so front() is the entry written last.
        return context->localStore().query("SELECT * FROM journal_entries WHERE deleted_at IS NULL "
                                           "ORDER BY created_at DESC");
    }

    Rows linesOf(const Row& entry) {
        return context->localStore().query(
            "SELECT jl.debit, jl.credit, jl.memo, a.code FROM journal_lines jl JOIN accounts a ON a.id = "
            "jl.account_id WHERE jl.entry_id = ? ORDER BY jl.line_no",
            {entry.value("id", "")});
    }
};
