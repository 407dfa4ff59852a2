#pragma once

#include "core/database/row.h"

#include <QString>
#include <QWidget>

#include <array>
#include <map>
#include <optional>
#include <string>

class EmptyState;
class InfoBanner;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
struct ScreenContext;
template <typename T> class SearchPicker;

// One budget's monthly amounts per income or expense account, typed in a grid whose
// columns follow the fiscal year from its first month. Nothing is stored until
// "Save budget", and nothing at all while a month does not read as an amount.
class BudgetGridEditor : public QWidget {
    Q_OBJECT
public:
    BudgetGridEditor(ScreenContext& screens, std::string budgetId, QWidget* parent = nullptr);

    const std::string& budgetId() const { return _budgetId; }
    // The month fields of the account's row, the fiscal year's first month first; none
    // when the account is not in the grid.
    std::optional<std::array<QLineEdit*, 12>> monthsOf(const std::string& accountId) const;
    QString totalOf(const std::string& accountId) const;
    QStringList monthLabels() const { return _labels; }
    SearchPicker<std::string>* accountPicker() const { return _picker; }
    QPushButton* saveButton() const { return _save; }
    // The result of the last save, when there was one.
    std::optional<QString> message() const;

    void addAccount(const std::string& accountId);
    void copyFirstMonth(const std::string& accountId);
    void removeAccount(const std::string& accountId);
    void save();

private:
    struct GridRow {
        QWidget* line;
        std::array<QLineEdit*, 12> months;
        QLabel* total;
    };

    void load();
    QWidget* buildHeader();
    GridRow& rowOf(const std::string& accountId);
    void placeRows();
    void updateTotal(const GridRow& row);
    void updatePicker();
    QString accountLabel(const std::string& accountId) const;
    std::string codeOf(const std::string& accountId) const;

    ScreenContext& _screens;
    std::string _budgetId;
    unsigned _startMonth = 1;
    QStringList _labels;
    std::map<std::string, Row> _accounts;
    std::map<std::string, GridRow> _rows;

    SearchPicker<std::string>* _picker;
    QPushButton* _save;
    InfoBanner* _message;
    QScrollArea* _scroll;
    QWidget* _card;
    QVBoxLayout* _rowsLayout;
    EmptyState* _empty;
};
