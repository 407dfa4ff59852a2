/*
 * Keeps the chosen budget and the chosen view as state and derives a single body widget from them.
 * Callers change them through select and setCompare, and at most one of grid and comparison is
 * non-null at a time.
 */
#pragma once

#include "core/data_providers/list_provider.h"
#include "core/database/row.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>

class AsyncSlot;
class BudgetComparison;
class BudgetGridEditor;
class QPushButton;
class QVBoxLayout;
struct ScreenContext;
template <typename T> class SearchPicker;

// The budgets: pick or create one, type its monthly amounts, or compare it with the books.
class BudgetSection : public QWidget {
    Q_OBJECT
public:
    explicit BudgetSection(ScreenContext& screens, QWidget* parent = nullptr);

    const std::optional<std::string>& selectedBudget() const { return _selected; }
    // The grid or the comparison shown, when a budget is selected.
    BudgetGridEditor* grid() const;
    BudgetComparison* comparison() const;
    QPushButton* setButton() const { return _setButton; }
    QPushButton* compareButton() const { return _compareButton; }

    void select(const std::string& budgetId);
    void setCompare(bool compare);
    QCoro::Task<void> create();

private:
    void showBudgets(const AsyncValue<Rows>& budgets);
    void showBody();

    ScreenContext& _screens;
    Rows _budgets;
    std::optional<std::string> _selected;
    bool _compare = false;
    // The budget and view that _body was built for; an equal key means the body can stay.
    QString _bodyKey;

    AsyncSlot* _slot;
    QWidget* _content;
    SearchPicker<std::string>* _picker;
    QPushButton* _setButton;
    QPushButton* _compareButton;
    QVBoxLayout* _bodyPlace;
    // Null until showBudgets first receives data.
    QWidget* _body = nullptr;
    // Declared last, so it is destroyed before the members its callback works on.
    ListProvider<Rows>::Subscription _watch;
};
