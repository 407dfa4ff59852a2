#pragma once

#include "core/accounting/journal_entry_draft.h"
#include "core/database/row.h"
#include "features/accounting/domain/manual_entry.h"

#include "core/utils/clock.h"
#include "core/utils/currency_format.h"

#include <QDate>
#include <QWidget>

#include <vector>

class AppField;
class Form;
class QLabel;
class QPushButton;
class QVBoxLayout;
class SearchPickerBase;
class StatusChip;

// The manual journal entry: a date, a description and lines of an account with a
// debit or a credit, with running totals and whether they balance.
class JournalEntryForm : public QWidget {
    Q_OBJECT
public:
    // `accounts` are the accounts to offer, in code order.
    JournalEntryForm(Rows accounts, CurrencyFormat format, QDate date, const Clock& clock, QWidget* parent = nullptr);

    const Rows& accounts() const { return _accounts; }
    int lineCount() const { return static_cast<int>(_lines.size()); }
    void chooseAccount(int line, const std::string& accountId);
    AppField* debitField(int line) const;
    AppField* creditField(int line) const;
    QPushButton* removeButton(int line) const;
    QPushButton* addLineButton() const { return _addLine; }
    AppField* descriptionField() const { return _description; }
    StatusChip* balanceChip() const { return _chip; }
    QLabel* totalsLabel() const { return _totals; }
    // The amounts of every line, each of which must read as an amount before posting.
    Form* form() const { return _form; }

    // Raises AppException when a used line has no account.
    JournalEntryDraft draft() const;

private:
    struct LineWidgets {
        AppField* debit;
        AppField* credit;
        QPushButton* remove;
    };

    void showLines();
    QWidget* buildLine(int index);
    void showTotals();

    Rows _accounts;
    CurrencyFormat _format;
    const Clock& _clock;
    QDate _date;
    std::vector<ManualEntryLine> _lines;
    Form* _form;
    std::vector<LineWidgets> _lineWidgets;
    AppField* _description;
    QVBoxLayout* _lineArea;
    QWidget* _lineRows = nullptr;
    SearchPickerBase* _lastPicker = nullptr;
    QPushButton* _addLine;
    QLabel* _totals;
    QVBoxLayout* _chipArea;
    StatusChip* _chip = nullptr;
};
