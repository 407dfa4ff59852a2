#pragma once

#include "core/money/money.h"
#include "core/database/row.h"
#include "core/services/rec_line.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

class AppField;
class DateField;
class ErrorBanner;
class QBoxLayout;
class QLabel;
class QPushButton;
class StatusChip;
struct ScreenContext;
template <typename Row> class AppTable;

// Matches one bank account's books against a statement: the user types the closing
// balance and ticks the lines printed on the statement; the reconciliation can be stored
// once nothing is left unexplained.
class ReconcilePanel : public QWidget {
    Q_OBJECT
public:
    ReconcilePanel(ScreenContext& screens, Row bankAccount, std::function<void()> onClose,
                   QWidget* parent = nullptr);

    const std::string& bankAccountId() const { return _id; }
    AppField* statementBalance() const { return _balance; }
    DateField* statementDate() const { return _dateField; }
    AppTable<RecLine>* lines() const { return _table; }
    // None while the typed balance is not an amount.
    StatusChip* chip() const { return _chip; }
    QPushButton* finishButton() const { return _finish; }
    ErrorBanner* errorBanner() const { return _errorBanner; }

    void toggle(const std::string& lineId);
    // What choosing a statement date does: the lines up to it are read again.
    void setStatementDate(const QDate& date);

private:
    QWidget* buildTitle();
    QWidget* buildFields();
    void load();
    void recalc();
    void showLines();
    void showError(const QString& text);
    std::optional<Money> typedBalance() const;
    std::vector<RecLine> tickedLines() const;
    void finish();

    ScreenContext& _screens;
    Row _account;
    std::string _id;
    std::function<void()> _onClose;
    QDate _date;
    std::vector<RecLine> _shown;
    std::set<std::string> _ticked;
    Money _difference;

    AppField* _balance;
    DateField* _dateField;
    QLabel* _nothingLeft;
    AppTable<RecLine>* _table;
    ErrorBanner* _errorBanner;
    QBoxLayout* _chipRow;
    StatusChip* _chip = nullptr;
    QPushButton* _finish;
};
