/*
 * Shows one budget at a time, as an editable grid or as a comparison, under controls for choosing,
 * switching and creating. List updates arrive in showBudgets, the picker calls select and the two
 * segment buttons call setCompare; these settle _selected or _compare and then call showBody.
 * showBody builds a key from the two and replaces the body widget only when that key has changed.
 * create() runs a dialog, writes the new budget and then selects it along the same path.
 */
#include "features/accounting/presentation/budget_section.h"

#include "core/data_providers/app_lists.h"
#include "core/providers/app_context.h"
#include "core/services/budget_service.h"
#include "core/utils/json_fields.h"
#include "features/accounting/presentation/budget_comparison.h"
#include "features/accounting/presentation/budget_grid_editor.h"
#include "shared/screen_context.h"
#include "shared/widgets/action_button.h"
#include "shared/widgets/app_dropdown.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/async_slot.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/flow_layout.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/search_picker.h"
#include "shared/widgets/toast_area.h"

#include <QButtonGroup>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

QPushButton* segment(const QString& text, const QString& iconName) {
    QPushButton* button = actionButton(text, iconName, "chip");
    button->setCheckable(true);
    return button;
}

} // namespace

BudgetSection::BudgetSection(ScreenContext& screens, QWidget* parent)
    : QWidget(parent), _screens(screens), _slot(new AsyncSlot), _content(new QWidget) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_slot);

    auto* column = new QVBoxLayout(_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* controls = new QWidget;
    auto* flow = new FlowLayout(controls, 12, 12);
    flow->setContentsMargins(0, 0, 0, 0);
    // An empty choice is ignored, so clearing the picker leaves the budget on show as it is.
    _picker = new SearchPicker<std::string>("Budget", {}, std::nullopt,
                                            [this](std::optional<std::string> chosen) {
                                                if (chosen)
                                                    select(*chosen);
                                            },
                                            300);
    flow->addWidget(_picker);
    _setButton = segment("Set the budget", "edit");
    _compareButton = segment("Compare with actual", "compare_arrows");
    // A QButtonGroup is exclusive by default, so checking one segment unchecks the other.
    auto* segments = new QButtonGroup(this);
    segments->addButton(_setButton);
    segments->addButton(_compareButton);
    connect(_setButton, &QPushButton::clicked, this, [this] { setCompare(false); });
    connect(_compareButton, &QPushButton::clicked, this, [this] { setCompare(true); });
    flow->addWidget(_setButton);
    flow->addWidget(_compareButton);
    QPushButton* add = actionButton("New budget", "add");
    connect(add, &QPushButton::clicked, this, [this] { create(); });
    flow->addWidget(add);
    column->addWidget(controls);
    _bodyPlace = new QVBoxLayout;
    column->addLayout(_bodyPlace);
    column->addStretch(1);

    _slot->showLoading();
    ListProvider<Rows>& budgets = _screens.app.lists().budgets();
    // Subscribe only once the picker, the segments and _bodyPlace exist, because showBudgets uses
    // them all through showBody.
    _watch = budgets.subscribe([this](const AsyncValue<Rows>& value) { showBudgets(value); });
    // A list another section still watches is loaded already and tells nobody new.
    showBudgets(budgets.value());
}

// The cast gives null while there is no body or the body is the comparison or the empty state, so
// callers must check the result.
BudgetGridEditor* BudgetSection::grid() const { return qobject_cast<BudgetGridEditor*>(_body); }

BudgetComparison* BudgetSection::comparison() const { return qobject_cast<BudgetComparison*>(_body); }

void BudgetSection::showBudgets(const AsyncValue<Rows>& budgets) {
    // An error only changes what the slot shows. The selection and the body stay, and come back
    // with the next value that has data.
    if (budgets.error) {
        _slot->showError(QString::fromStdString(budgets.errorText));
        return;
    }
    if (!budgets.data)
        return;
    _budgets = *budgets.data;
    const auto known = [this](const std::string& id) {
        return std::any_of(_budgets.begin(), _budgets.end(),
                           [&id](const Row& b) { return JsonFields::textOrEmpty(b, "id") == id; });
    };
    // Drop a selection that the new list no longer holds, then fall back to the first budget. With
    // B selected, a list holding only A selects A; an empty list leaves nothing selected and
    // showBody shows the empty state.
    if (_selected && !known(*_selected))
        _selected.reset();
    if (!_selected && !_budgets.empty())
        _selected = JsonFields::textOrEmpty(_budgets.front(), "id");
    SearchPicker<std::string>::Options options;
    for (const Row& budget : _budgets)
        options.emplace_back(QString::fromStdString(JsonFields::textOrEmpty(budget, "name")),
                             JsonFields::textOrEmpty(budget, "id"));
    // The options go in before showBody, which sets the picker's selected id and needs the
    // matching option to be there.
    _picker->setOptions(std::move(options));
    _slot->showContent(_content);
    showBody();
}

void BudgetSection::select(const std::string& budgetId) {
    _selected = budgetId;
    showBody();
}

void BudgetSection::setCompare(bool compare) {
    _compare = compare;
    showBody();
}

// Another budget or the other view starts afresh: unsaved amounts of the grid go with it.
void BudgetSection::showBody() {
    _picker->setVisible(!_budgets.empty());
    _picker->setSelected(_selected);
    _setButton->setVisible(_selected.has_value());
    _compareButton->setVisible(_selected.has_value());
    _setButton->setChecked(!_compare);
    _compareButton->setChecked(_compare);
    // Budget "b7" gives "grid:b7" or "compare:b7". A reloaded list with the same selection gives
    // the same key, so amounts being typed in the grid survive it.
    const QString key = !_selected ? "none" : QString::fromStdString((_compare ? "compare:" : "grid:") + *_selected);
    if (key == _bodyKey)
        return;
    _bodyKey = key;
    if (_body) {
        // deleteLater destroys the old body only once the event loop runs again, so it leaves the
        // layout and is hidden first; otherwise both bodies could be seen together.
        _bodyPlace->removeWidget(_body);
        _body->hide();
        _body->deleteLater();
    }
    if (!_selected)
        _body = new EmptyState("bar_chart", "No budgets yet",
                               "A budget is what you plan to earn and spend each month. Create one to track how "
                               "you are doing.");
    else if (_compare)
        _body = new BudgetComparison(_screens, *_selected);
    else
        _body = new BudgetGridEditor(_screens, *_selected);
    _bodyPlace->addWidget(_body);
}

QCoro::Task<void> BudgetSection::create() {
    // The section can be destroyed while the dialog is awaited, so members may be touched after
    // that only through this pointer.
    QPointer<BudgetSection> self(this);
    AppContext& app = _screens.app;
    const Rows years = app.localStore().list("fiscal_years", {.orderBy = "start_date DESC"});
    if (years.empty()) {
        toast(this, "No fiscal year found.", true);
        co_return;
    }
    // Preselect the latest open year, or the latest year of all when none is open: with 2027
    // closed and 2026 and 2025 open, 2026 is chosen. The id is shared because the dropdown changes
    // it and the save step reads it later.
    auto chosenYear = std::make_shared<std::string>(JsonFields::textOrEmpty(years.front(), "id"));
    for (const Row& year : years)
        if (JsonFields::textOrEmpty(year, "status") == "open") {
            *chosenYear = JsonFields::textOrEmpty(year, "id");
            break;
        }
    std::vector<std::pair<QString, std::string>> choices;
    for (const Row& year : years)
        choices.emplace_back(QString::fromStdString(JsonFields::textOrEmpty(year, "name")),
                             JsonFields::textOrEmpty(year, "id"));

    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    AppField* name = appField("Name", {.autofocus = true, .hint = "e.g. Budget 2026/27"});
    layout->addWidget(name);
    layout->addWidget(appDropdown<std::string>("Financial year", *chosenYear, std::move(choices),
                                               [chosenYear](const std::string& id) { *chosenYear = id; }));
    auto created = std::make_shared<std::string>();
    // Throwing on a blank name ends the step before anything is created. The new id travels out
    // through the shared string, since the step itself returns nothing.
    SaveAction save = [&app, name, chosenYear, created]() -> QCoro::Task<void> {
        const QString trimmed = name->text().trimmed();
        if (trimmed.isEmpty())
            throw std::runtime_error("Give the budget a name.");
        *created = JsonFields::textOrEmpty(app.budgetService().create(trimmed.toStdString(), *chosenYear), "id");
        co_return;
    };
    const bool saved = co_await showFormDialog(this, "New budget", content, std::move(save));
    if (!saved)
        co_return;
    // The write has happened even if the section is gone, so this comes before the check on self
    // and uses the app reference taken at the start.
    app.afterWrite();
    if (!self)
        co_return;
    // Set directly and not through setCompare, so that showBody runs once, in select, and no grid
    // is built for the previously selected budget.
    self->_compare = false;
    self->select(*created);
}
