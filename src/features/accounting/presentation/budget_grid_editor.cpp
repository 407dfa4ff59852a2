/*
 * Edits a budget as a grid with a line per account and twelve month fields. Opening it reads the
 * accounts and then the saved amounts; rowOf makes the lines and placeRows puts them in order and
 * brings the picker up to date. The typed amounts live only in the fields: adding, copying and
 * removing change the screen, and save reads the fields back and writes the whole grid in one
 * call. Months are counted from the start of the fiscal year, so the first field need not be
 * January.
 */
#include "features/accounting/presentation/budget_grid_editor.h"

#include "core/providers/app_context.h"
#include "core/services/budget_service.h"
#include "core/utils/json_fields.h"
#include "features/accounting/domain/budget_months.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/widgets/action_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/input_filter.h"
#include "shared/widgets/search_picker.h"
#include "shared/widgets/wide_grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <stdexcept>
#include <vector>

namespace {

// The header and the lines are separate layouts, and these shared widths keep their columns
// aligned. The fixed columns take 220 + 12 x 92 + 120 + 90 = 1534 pixels before spacing, which is
// why the grid scrolls sideways.
constexpr int accountWidth = 220;
constexpr int monthWidth = 92;
constexpr int totalWidth = 120;
constexpr int buttonsWidth = 90;
// The three heights below also go into the height of the scroll area in placeRows, so the layouts
// and that sum must use the same values.
constexpr int headerHeight = 28;
constexpr int rowHeight = 40;
constexpr int lineSpacing = 6;

QLabel* fixedLabel(const QString& text, int width, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(text);
    label->setFixedWidth(width);
    label->setAlignment(alignment);
    return label;
}

// The button shows an icon without text, so the tip is also its name for screen readers.
QPushButton* rowButton(const QString& iconName, const QString& tip) {
    auto* button = new QPushButton;
    button->setProperty("kind", "icon");
    button->setIcon(icon(iconName, AppColors::slate, 18));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}

// Empty text is an empty month; anything else must be an amount that may be entered.
std::optional<Money> monthAmount(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return Money();
    // None stands for text that cannot be saved, which keeps it apart from the zero of an empty
    // month. An amount that parses but may not be entered is refused too.
    const auto amount = Money::tryParse(trimmed.toStdString());
    if (!amount || !amount->isEnterable())
        return std::nullopt;
    return amount;
}

// Goes from the budget to its fiscal year and takes the month of the start date, so a year
// starting on 2024-07-01 gives 7. If the budget, the year or a readable date is lacking, it falls
// back to January.
unsigned startMonthOf(LocalStore& store, const std::string& budgetId) {
    const auto budget = store.find("budgets", budgetId);
    if (!budget)
        return 1;
    const auto year = store.find("fiscal_years", JsonFields::textOrEmpty(*budget, "fiscal_year_id"));
    const auto start = year ? dates::parse(JsonFields::textOrEmpty(*year, "start_date")) : std::nullopt;
    return start ? static_cast<unsigned>(start->month()) : 1;
}

} // namespace

BudgetGridEditor::BudgetGridEditor(ScreenContext& screens, std::string budgetId, QWidget* parent)
    : QWidget(parent), _screens(screens), _budgetId(std::move(budgetId)) {
    // Must come first: the header takes its month names from the labels, and the lines name this
    // month in the tip of their copy button.
    _startMonth = startMonthOf(_screens.app.localStore(), _budgetId);
    for (const std::string& name : budget_months::shortNames(_startMonth))
        _labels.append(QString::fromStdString(name));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    auto* controls = new QHBoxLayout;
    _picker = new SearchPicker<std::string>(
        "Add an account to the budget", {}, std::nullopt,
        [this](std::optional<std::string> chosen) {
            // Clearing the picker reports no choice and adds nothing.
            if (chosen)
                addAccount(*chosen);
        },
        360);
    controls->addWidget(_picker, 0, Qt::AlignBottom);
    controls->addStretch(1);
    _save = actionButton("Save budget", "save");
    connect(_save, &QPushButton::clicked, this, &BudgetGridEditor::save);
    controls->addWidget(_save, 0, Qt::AlignBottom);
    column->addLayout(controls);

    _message = new InfoBanner("", AppColors::sky, "info");
    _message->hide();
    column->addWidget(_message);

    auto* grid = new QWidget;
    auto* gridColumn = new QVBoxLayout(grid);
    gridColumn->setContentsMargins(0, 0, 0, 0);
    gridColumn->setSpacing(lineSpacing);
    // Keeps the grid from being squeezed below the width of its columns, so that a narrow page
    // gets a scroll bar instead.
    gridColumn->setSizeConstraint(QLayout::SetMinimumSize);
    gridColumn->addWidget(buildHeader());
    _rowsLayout = new QVBoxLayout;
    _rowsLayout->setSpacing(lineSpacing);
    gridColumn->addLayout(_rowsLayout);
    // Rows keep their height and stay at the top; the grid scrolls sideways only.
    gridColumn->addStretch(1);
    _scroll = new QScrollArea;
    _scroll->setWidget(grid);
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    // Tab goes from "Save budget" straight to the months; the grid itself is no stop.
    _scroll->setFocusPolicy(Qt::NoFocus);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is fixed by placeRows. As there is no vertical scroll bar, a height that is too
    // small would put the last lines out of reach.
    _scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setScrollsSidewaysOnPurpose(_scroll, true);
    _card = new AppCard(_scroll);
    column->addWidget(_card);

    _empty = new EmptyState("playlist_add", "Pick accounts above",
                            "Add the income and expense accounts you want to plan, then type an amount for each "
                            "month.");
    column->addWidget(_empty);
    column->addStretch(1);
    // Comes last because it fills the rows layout and shows or hides the card and the empty state,
    // all of which must exist by then.
    load();
}

QWidget* BudgetGridEditor::buildHeader() {
    auto* header = new QWidget;
    header->setFixedHeight(headerHeight);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(lineSpacing);
    row->addWidget(fixedLabel("ACCOUNT", accountWidth));
    for (const QString& month : _labels)
        row->addWidget(fixedLabel(month.toUpper(), monthWidth));
    row->addWidget(fixedLabel("TOTAL", totalWidth, Qt::AlignRight | Qt::AlignVCenter));
    // Blank space above the two buttons that end each line.
    row->addSpacing(buttonsWidth);
    row->addStretch(1);
    for (QLabel* label : header->findChildren<QLabel*>())
        label->setStyleSheet(QString("color: %1; font-weight: 600; font-size: 11px;").arg(AppColors::slate.name()));
    return header;
}

void BudgetGridEditor::load() {
    // Inactive accounts are kept as well, so a budget that already uses one still shows its code
    // and name. updatePicker is what leaves them out of the choice.
    for (const Row& account : _screens.app.localStore().list("accounts", {.orderBy = "code"})) {
        const std::string type = JsonFields::textOrEmpty(account, "type");
        if (type == "income" || type == "expense")
            _accounts.emplace(JsonFields::textOrEmpty(account, "id"), account);
    }
    try {
        for (const auto& [accountId, amounts] : _screens.app.budgetService().grid(_budgetId)) {
            GridRow& row = rowOf(accountId);
            // A month of zero is left blank; save reads a blank month as zero, so the amount comes
            // back the same.
            for (std::size_t month = 0; month < amounts.size(); ++month)
                if (!amounts[month].isZero())
                    row.months[month]->setText(QString::fromStdString(amounts[month].toDecimalString()));
            // Needed for a line whose months are all zero: no text is set there, so no field
            // reports a change.
            updateTotal(row);
        }
    } catch (const std::exception& error) {
        _message->setText(cleanError(error));
        _message->show();
    }
    // Runs after a failed load too, so that the picker and the empty state are still set up.
    placeRows();
}

// Returns the account's line and makes it if there is none yet. A new line is not in any layout,
// so the caller must run placeRows afterwards, as load and addAccount do.
BudgetGridEditor::GridRow& BudgetGridEditor::rowOf(const std::string& accountId) {
    if (const auto found = _rows.find(accountId); found != _rows.end())
        return found->second;
    auto* line = new QWidget;
    line->setFixedHeight(rowHeight);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(lineSpacing);
    QLabel* name = fixedLabel({}, accountWidth);
    // A long name is cut to the column's width; the tip below holds it in full.
    name->setText(name->fontMetrics().elidedText(accountLabel(accountId), Qt::ElideRight, accountWidth));
    name->setToolTip(accountLabel(accountId));
    layout->addWidget(name);
    GridRow row{line, {}, nullptr};
    // The loop variable is a reference to the pointer, so each new field is stored in the row's
    // array.
    for (QLineEdit*& month : row.months) {
        month = new QLineEdit;
        month->setFixedWidth(monthWidth);
        month->setAlignment(Qt::AlignRight);
        month->setStyleSheet(QString("border: 1px solid %1; border-radius: 6px; padding: 4px 6px;")
                                 .arg(AppColors::border.name()));
        moneyFormatters()(month);
        layout->addWidget(month);
    }
    row.total = fixedLabel("0.00", totalWidth, Qt::AlignRight | Qt::AlignVCenter);
    row.total->setStyleSheet("font-weight: 600;");
    layout->addWidget(row.total);
    QPushButton* copy = rowButton("arrow_forward",
                                  QString::fromStdString("Copy " + budget_months::fullName(_startMonth) +
                                                         " across the year"));
    QPushButton* remove = rowButton("close", "Remove from the budget");
    auto* buttons = new QWidget;
    buttons->setFixedWidth(buttonsWidth);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addWidget(copy);
    buttonRow->addWidget(remove);
    layout->addWidget(buttons);
    layout->addStretch(1);
    // The handlers keep a copy of the id and look the row up when clicked, as the local row here
    // ends with this call.
    connect(copy, &QPushButton::clicked, this, [this, accountId] { copyFirstMonth(accountId); });
    connect(remove, &QPushButton::clicked, this, [this, accountId] { removeAccount(accountId); });
    // The fields are connected after the row is in the map, because the handler finds it there and
    // would throw without it.
    GridRow& stored = _rows.emplace(accountId, row).first->second;
    for (QLineEdit* month : stored.months)
        connect(month, &QLineEdit::textChanged, this, [this, accountId] { updateTotal(_rows.at(accountId)); });
    return stored;
}

// Rows stand in the order of their accounts' codes, compared as text.
void BudgetGridEditor::placeRows() {
    std::vector<std::pair<std::string, QWidget*>> ordered;
    for (const auto& [accountId, row] : _rows) {
        // The lines are taken out and put back in order. The widgets themselves stay, and with
        // them the text typed so far.
        _rowsLayout->removeWidget(row.line);
        ordered.emplace_back(codeOf(accountId), row.line);
    }
    // As text, "1000" comes before "200". Equal codes keep the order they have in the map.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [code, line] : ordered)
        _rowsLayout->addWidget(line);
    const int rows = static_cast<int>(_rows.size());
    // Each line counts with the gap above it: three lines give 28 + 3 x (40 + 6) = 166 pixels, and
    // the height of the horizontal scroll bar is added so that it covers no line.
    _scroll->setFixedHeight(headerHeight + rows * (rowHeight + lineSpacing) +
                            _scroll->horizontalScrollBar()->sizeHint().height());
    _card->setVisible(!_rows.empty());
    _empty->setVisible(_rows.empty());
    updatePicker();
}

// Text that is not an amount counts as zero, so the total can follow the typing. save is stricter
// and refuses the same text.
void BudgetGridEditor::updateTotal(const GridRow& row) {
    Money total;
    for (const QLineEdit* month : row.months)
        total += monthAmount(month->text()).value_or(Money());
    row.total->setText(QString::fromStdString(_screens.app.currencyFormat().format(total, false)));
}

void BudgetGridEditor::updatePicker() {
    SearchPicker<std::string>::Options options;
    // Sorted by code in the same way as the lines, so the picker and the grid list accounts in one
    // order.
    for (const auto& [code, account] : [this] {
             std::vector<std::pair<std::string, Row>> byCode;
             for (const auto& [id, account] : _accounts)
                 byCode.emplace_back(JsonFields::textOrEmpty(account, "code"), account);
             std::stable_sort(byCode.begin(), byCode.end(),
                              [](const auto& a, const auto& b) { return a.first < b.first; });
             return byCode;
         }()) {
        // Offers active accounts that have no line yet. An account removed from the grid is
        // therefore offered again, and one in the grid cannot be picked twice.
        const std::string id = JsonFields::textOrEmpty(account, "id");
        if (JsonFields::field(account, "is_active") == 1 && !_rows.contains(id))
            options.emplace_back(accountLabel(id), id);
    }
    _picker->setOptions(std::move(options));
    // Empties the picker so that it is ready for the next account.
    _picker->setSelected(std::nullopt);
}

void BudgetGridEditor::addAccount(const std::string& accountId) {
    rowOf(accountId);
    placeRows();
}

// Copies the text of the first month as typed, so a blank first month clears the others. With 500
// in the first month, the line's total becomes 6000, since each changed field updates it.
void BudgetGridEditor::copyFirstMonth(const std::string& accountId) {
    GridRow& row = _rows.at(accountId);
    for (std::size_t month = 1; month < row.months.size(); ++month)
        row.months[month]->setText(row.months[0]->text());
}

void BudgetGridEditor::removeAccount(const std::string& accountId) {
    const auto found = _rows.find(accountId);
    if (found == _rows.end())
        return;
    // This runs inside the click of a button on that very line, so the line is hidden now and
    // deleted once the click has been handled.
    found->second.line->hide();
    found->second.line->deleteLater();
    // The typed amounts go with the row, and adding the account again starts with blank months.
    // The stored budget stays as it is until save.
    _rows.erase(found);
    placeRows();
}

// All fields are read and checked before anything is written, so one bad month stops the whole
// save. A line with blank months is included as twelve zeros, while a removed account is absent
// from the grid.
void BudgetGridEditor::save() {
    BudgetGrid grid;
    for (const auto& [accountId, row] : _rows) {
        MonthlyAmounts amounts{};
        for (std::size_t month = 0; month < row.months.size(); ++month) {
            const QString typed = row.months[month]->text();
            const auto amount = monthAmount(typed);
            if (!amount) {
                // Turns the place in the fiscal year into a calendar month from 1 to 12. With a
                // start in April (4), the eleventh field has index 10 and gives (3 + 10) % 12 + 1
                // = 2, February.
                const unsigned calendarMonth = (_startMonth - 1 + static_cast<unsigned>(month)) % 12 + 1;
                _message->setText("Nothing was saved: \"" + typed.trimmed() + "\" for " + accountLabel(accountId) +
                                  " in " + QString::fromStdString(budget_months::fullName(calendarMonth)) +
                                  " is not an amount.");
                _message->show();
                return;
            }
            amounts[month] = *amount;
        }
        grid.emplace(accountId, amounts);
    }
    try {
        _screens.app.budgetService().saveGrid(_budgetId, grid);
    } catch (const std::exception& error) {
        // The fields are left as they are, so the user can correct them and save again.
        _message->setText(cleanError(error));
        _message->show();
        return;
    }
    // Reached only when the service has accepted the grid, so that other views reload what was
    // really stored.
    _screens.app.afterWrite();
    _message->setText("Budget saved.");
    _message->show();
}

// None if the account has no line. The fields still belong to the grid and are deleted with their
// line, so the pointers should not be kept.
std::optional<std::array<QLineEdit*, 12>> BudgetGridEditor::monthsOf(const std::string& accountId) const {
    const auto found = _rows.find(accountId);
    if (found == _rows.end())
        return std::nullopt;
    return found->second.months;
}

QString BudgetGridEditor::totalOf(const std::string& accountId) const {
    const auto found = _rows.find(accountId);
    return found == _rows.end() ? QString() : found->second.total->text();
}

std::optional<QString> BudgetGridEditor::message() const {
    // Asks whether the banner itself was hidden. Asking whether it is visible would also say no
    // while the editor is not on screen.
    if (_message->isHidden())
        return std::nullopt;
    return _message->text();
}

QString BudgetGridEditor::accountLabel(const std::string& accountId) const {
    const auto found = _accounts.find(accountId);
    if (found == _accounts.end())
        return {};
    return QString::fromStdString(JsonFields::textOrEmpty(found->second, "code") + "  " +
                                  JsonFields::textOrEmpty(found->second, "name"));
}

// An account that was not loaded has an empty code, which puts its line first.
std::string BudgetGridEditor::codeOf(const std::string& accountId) const {
    const auto found = _accounts.find(accountId);
    return found == _accounts.end() ? std::string() : JsonFields::textOrEmpty(found->second, "code");
}
