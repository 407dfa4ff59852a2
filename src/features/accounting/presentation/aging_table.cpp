/*
 * Loads what is owed by customers or to suppliers and shows it with one column per age bucket. A
 * list provider fetches the rows and fetches them again when the stored data changes. After that,
 * refresh has build make a fresh widget for the slot: a table ending in a totals line, or a
 * message when nothing is owed.
 */
#include "features/accounting/presentation/aging_table.h"

#include "core/providers/app_context.h"
#include "core/utils/clock.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/has_data.h"

#include <QVBoxLayout>

namespace {

// The position is the bucket's index in AgingRow, so the order here must match it. Index 0 is the
// one bucket that is not overdue, which the colouring in build relies on.
const std::array<QString, 5> bucketLabels = {"Not yet due", "1-30 days", "31-60 days", "61-90 days",
                                             "Over 90 days"};

} // namespace

AgingTable::AgingTable(ScreenContext& screens, bool receivables, QWidget* parent)
    : QWidget(parent), _screens(screens), _receivables(receivables) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _slot = new AsyncSlot;
    column->addWidget(_slot);
    AppContext& app = _screens.app;
    // The clock is kept by reference and asked for today inside the loader, so a reload after
    // midnight ages the debts by the new day.
    const Clock& clock = _screens.clock;
    _aging = std::make_unique<ListProvider<std::vector<AgingRow>>>(
        [&app, &clock, receivables] { return app.reportService().aging(clock.today(), receivables); });
    connect(&app.dataVersion(), &DataVersion::changed, this, [this] { _aging->reload(); });
    _watch = _aging->subscribe([this](const auto&) { refresh(); });
    refresh();
}

// Asks the slot for its present content instead of keeping a pointer, because refresh replaces the
// widget. The cast gives null for the empty state.
AppTable<AgingTable::Line>* AgingTable::table() const {
    return dynamic_cast<AppTable<Line>*>(_slot->content());
}

void AgingTable::refresh() {
    const AsyncValue<std::vector<AgingRow>>& aging = _aging->value();
    if (hasData(_slot, aging))
        _slot->showContent(build(*aging.data));
}

QWidget* AgingTable::build(const std::vector<AgingRow>& rows) {
    if (rows.empty())
        return new EmptyState("check_circle", _receivables ? "No customer owes you anything" : "You do not owe any supplier");
    // Sums bucket by bucket: rows with 100 and 50 in the second bucket give 150 there.
    AgingRow totals;
    for (const AgingRow& row : rows)
        for (std::size_t i = 0; i < totals.buckets.size(); ++i)
            totals.buckets[i] += row.buckets[i];

    const CurrencyFormat format = _screens.app.currencyFormat();
    auto amount = [format](Money value, bool bold, bool overdue) {
        // Amber marks money that is past due. A zero or negative amount keeps the normal colour
        // even in an overdue column.
        const std::optional<QColor> colour =
            overdue && value > Money::zero() ? std::optional(AppColors::amber) : std::nullopt;
        return cellText(QString::fromStdString(format.format(value, false)),
                        {.bold = bold, .color = colour, .right = true});
    };
    std::vector<Col<Line>> columns = {
        {_receivables ? "Customer" : "Supplier",
         [](const Line& r) {
             return cellText(r ? QString::fromStdString(r->contactName) : QString("Total"), {.bold = true});
         },
         4},
    };
    // The cell functions outlive this call, so they hold copies of the totals, the format and the
    // index. A line without a row reads the totals instead.
    for (std::size_t i = 0; i < bucketLabels.size(); ++i)
        columns.push_back({bucketLabels[i],
                           [amount, totals, i](const Line& r) {
                               return amount((r ? *r : totals).buckets[i], !r, i > 0);
                           },
                           2, true});
    columns.push_back({"Total",
                       [format, totals](const Line& r) {
                           return cellText(QString::fromStdString(format.format((r ? *r : totals).total())),
                                           {.bold = true, .right = true});
                       },
                       2, true});

    std::vector<Line> lines(rows.begin(), rows.end());
    lines.push_back(std::nullopt);
    // The totals line and a row without a contact id have no page to open, so a click there does
    // nothing.
    auto* table = new AppTable<Line>(std::move(columns), std::move(lines), [this](const Line& r) {
        if (r && r->contactId)
            _screens.go("/contacts/" + QString::fromStdString(*r->contactId));
    });
    table->setFitToRows(true);
    return table;
}
