/*
 * Keeps the choices behind one report (its kind, two dates and a budget id) and shows the report
 * loaded for them. A tab or control writes its choice into these fields, then refreshReport puts
 * up the loading indicator and reloads. The load calls key() when it runs, so fields must be set
 * before the reload. Results come back through the subscription to showReport, which swaps the
 * widget in the report slot. The budget list arrives on its own subscription and can change both
 * the control and the chosen budget.
 */
#include "features/reports/presentation/reports_screen.h"

#include "core/data_providers/app_lists.h"
#include "core/providers/app_context.h"
#include "core/session/session_controller.h"
#include "features/accounting/domain/fiscal_year_start.h"
#include "features/reports/data/report_source.h"
#include "features/reports/presentation/report_view.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/async_state.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/date_field.h"
#include "shared/widgets/page_header.h"
#include "shared/widgets/range_bar.h"
#include "shared/widgets/scrolling_page.h"
#include "shared/widgets/search_picker.h"
#include "shared/widgets/section_tabs.h"

#include <QVBoxLayout>

namespace {

constexpr int asAtWidth = 190;
constexpr int budgetPickerWidth = 320;

// A tab's button reads a lone ampersand as a shortcut mark, so it is doubled to show.
std::vector<SectionTab> reportTabs() {
    // The second text of each entry is the id kept in _kind, and isPeriod, showControl and
    // chooseFirstBudget compare against these same spellings.
    return {{"trending_up", "pl", "Profit & loss"},          {"balance", "bs", "Balance sheet"},
            {"checklist", "trial", "Trial balance"},         {"pie_chart", "equity", "Owner's equity"},
            {"receipt_long", "tax", "Tax / VAT"},            {"south_west", "ar", "Customers owe"},
            {"north_east", "ap", "You owe"},                 {"inventory_2", "stock", "Stock value"},
            {"stacked_bar_chart", "budget", "Budget vs actual"}};
}

QDate qDateOf(const Date& date) {
    return QDate(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                 static_cast<int>(static_cast<unsigned>(date.day())));
}

// Gives a replaceable widget a fixed place in the column: callers add to the inner layout, so a
// swap never has to work out a position among the page's other items.
QVBoxLayout* slot(QVBoxLayout* column) {
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(holder);
    return layout;
}

} // namespace

ReportsScreen::ReportsScreen(ScreenContext& screens, QWidget* parent)
    : QWidget(parent), _screens(screens), _report([this] { return ReportSource(_screens.app).load(key()); }) {
    const Date today = _screens.clock.today();
    const auto& session = _screens.app.session().value();
    // Without a session or a profile, the fiscal year is taken to start in month 4.
    const int startMonth = session && session->profile ? session->profile->fiscalYearStartMonth : 4;
    _from = qDateOf(fiscalYearStart(today, static_cast<unsigned>(startMonth)));
    _to = qDateOf(today);

    QVBoxLayout* column = scrollingColumn(this, 16);
    column->addWidget(new PageHeader(
        "Reports", "Every report is worked out live from your books. Print it or open it in Excel."));
    _tabs = new SectionTabs(reportTabs(), _kind, [this](const QString& id) { setKind(id); });
    column->addWidget(_tabs);
    _controlSlot = slot(column);
    _reportSlot = slot(column);
    column->addStretch(1);

    showControl();
    // Goes in before the subscription, so that a report delivered during subscribe replaces the
    // indicator and not the other way round.
    replaceReport(loadingIndicator());
    _reportSubscription = _report.subscribe([this](const AsyncValue<ReportData>& value) { showReport(value); });
    auto& budgets = _screens.app.lists().budgets();
    _budgetsSubscription = budgets.subscribe([this](const AsyncValue<Rows>& value) { budgetsArrived(value); });
    // A list another screen already holds answers only at its next load.
    budgetsArrived(budgets.value());
    // Reloads directly and not through refreshReport, so the present report is not first swapped
    // for the loading indicator.
    connect(&_screens.app.dataVersion(), &DataVersion::changed, this, [this] { _report.reload(); });
    connect(&_screens.app, &AppContext::businessChanged, this, [this] { _report.reload(); });
}

bool ReportsScreen::isPeriod(const QString& kind) {
    return kind == "pl" || kind == "equity" || kind == "tax";
}

ReportKey ReportsScreen::key() const {
    // The values are matched by position, so their order must follow that of ReportKey.
    return {_budgetId, _from, _kind, _to};
}

void ReportsScreen::setKind(const QString& kind) {
    if (kind == _kind)
        return;
    // The kind is set first because the calls below read it. The budget is chosen before the
    // control is built, as the picker is given _budgetId, and before the reload, as the key
    // carries it.
    _kind = kind;
    _tabs->setSelected(kind);
    chooseFirstBudget();
    showControl();
    refreshReport();
}

// The old control may be the one whose action is running, so it goes once that returns.
void ReportsScreen::showControl() {
    if (_control) {
        _control->hide();
        _control->deleteLater();
    }
    if (isPeriod(_kind)) {
        _control = new RangeBar(
            _from, _to,
            [this](QDate from, QDate to) {
                _from = from;
                _to = to;
                refreshReport();
            },
            _screens.clock);
    } else if (_kind == "budget") {
        _control = budgetControl();
    } else {
        // Shares _to with the period reports: a range ending on 30 June opens the balance sheet as
        // at 30 June, and a date picked here becomes the end of the range.
        auto* asAt = new DateField(
            "As at", _to,
            [this](std::optional<QDate> date) {
                // A cleared date leaves _to and the report as they were.
                if (!date)
                    return;
                _to = *date;
                refreshReport();
            },
            false, _screens.clock);
        asAt->setFixedWidth(asAtWidth);
        _control = asAt;
    }
    _controlSlot->addWidget(_control, 0, Qt::AlignLeft);
}

QWidget* ReportsScreen::budgetControl() {
    if (_budgets.empty())
        return new InfoBanner("Create a budget under Accounting > Budgets first.", AppColors::sky, "info");
    SearchPicker<QString>::Options options;
    for (const Row& budget : _budgets)
        options.emplace_back(QString::fromStdString(budget.value("name", std::string())),
                             QString::fromStdString(budget.value("id", std::string())));
    return new SearchPicker<QString>(
        "Budget", std::move(options), _budgetId,
        [this](std::optional<QString> id) {
            _budgetId = std::move(id);
            // Clearing the picker falls back to the first budget, and the control is rebuilt so
            // that it shows that choice.
            if (!_budgetId) {
                chooseFirstBudget();
                showControl();
            }
            refreshReport();
        },
        budgetPickerWidth);
}

void ReportsScreen::budgetsArrived(const AsyncValue<Rows>& budgets) {
    // An answer without data counts as an empty list. On other tabs the list is only stored, and
    // setKind picks from it later.
    _budgets = budgets.data.value_or(Rows());
    if (_kind != "budget")
        return;
    const auto before = _budgetId;
    chooseFirstBudget();
    showControl();
    // The picker is rebuilt for each new list, but the report reloads only when the choice moved,
    // for example from none to the first budget.
    if (_budgetId != before)
        refreshReport();
}

void ReportsScreen::chooseFirstBudget() {
    if (_kind == "budget" && !_budgetId && !_budgets.empty())
        _budgetId = QString::fromStdString(_budgets.front().value("id", std::string()));
}

void ReportsScreen::refreshReport() {
    replaceReport(loadingIndicator());
    _report.reload();
}

void ReportsScreen::showReport(const AsyncValue<ReportData>& report) {
    // An error wins over data that comes with it, and a value with neither leaves the present
    // widget in place.
    if (report.error)
        replaceReport(errorStateBanner(QString::fromStdString(report.errorText)));
    else if (report.data)
        replaceReport(new ReportView(_screens, *report.data));
}

void ReportsScreen::replaceReport(QWidget* widget) {
    // Deletion waits for the event loop, so the old widget is hidden at once to keep it from
    // showing beside the new one.
    if (_shown) {
        _shown->hide();
        _shown->deleteLater();
    }
    // The cast gives null for the loading indicator and the error banner, which also keeps _view
    // from pointing at a report about to be deleted.
    _view = qobject_cast<ReportView*>(widget);
    _shown = widget;
    _reportSlot->addWidget(widget);
}
