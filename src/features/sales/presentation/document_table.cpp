/*
 * Builds one tab's document list: summary tiles on top, a table of rows read page by page, and one
 * of two empty states when there are no rows. Two reads feed it. The summary covers the whole tab
 * and ignores the search, while the row reads pass the search on. When a summary arrives,
 * showValue stores whether the tab has any documents, rebuilds the tiles and then refilters, so
 * the empty state is chosen from fresh data. Both the tab's key and whether it is an open type
 * decide which tiles and columns appear.
 */
#include "features/sales/presentation/document_table.h"

#include "core/providers/app_context.h"
#include "core/utils/clock.h"
#include "core/utils/json_fields.h"
#include "features/payroll/domain/qt_dates.h"
#include "features/sales/data/document_list_query.h"
#include "features/sales/domain/document_rules.h"
#include "features/sales/domain/document_summary.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/flow_layout.h"
#include "shared/widgets/info_tile.h"
#include "shared/widgets/paged_table.h"

#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

QString textOf(const Row& row, const char* key) { return QString::fromStdString(JsonFields::textOrEmpty(row, key)); }

// A quote or credit note falls through to "Customer", as does any type that is neither a bill nor
// a receipt.
QString contactHeading(const QString& type) {
    if (type == "bill")
        return "Supplier";
    return type == "receipt" ? "Received from" : "Customer";
}

} // namespace

DocumentTable::DocumentTable(ScreenContext& screens, DocumentsTab tab, QString search, QWidget* parent)
    : PagedListPane(screens, std::move(search), parent), _tab(std::move(tab)), _summary([this] {
          // The callback reads the tab through the member, because the constructor's own tab
          // argument has already been moved from.
          return DocumentListQuery::summary(this->screens().app.localStore(), _tab.key.toStdString(),
                                            qt_dates::toQDate(this->screens().clock.today()), _tab.isOpenType());
      }) {
    // The table is placed before the subscription below, since building it also creates the empty
    // states that showValue switches between.
    place(new PagedTable<Row>(
              columns(),
              [this](const Rows& read, int count) {
                  // The last row already read marks where the next page starts, and null asks for
                  // the first page. With 50 rows read, the 50th is passed and up to count more are
                  // requested.
                  return DocumentListQuery::documents(this->screens().app.localStore(), _tab.key.toStdString(),
                                                      this->search(), read.empty() ? nullptr : &read.back(), count);
              },
              [this](const Row& row) { this->screens().go("/sales/doc/" + textOf(row, "id")); }, emptyStates()),
          [this] { _summary.reload(); });
    // The subscription is declared after the provider in the class, so it is destroyed first and
    // never outlives what it listens to.
    _subscription = _summary.subscribe([this](const AsyncValue<DocumentSummary>& value) { showValue(value); });
}

int DocumentTable::emptyStateIndex() const { return _empty->currentIndex(); }

void DocumentTable::showValue(const AsyncValue<DocumentSummary>& value) {
    // A failed read takes the tiles away, so old amounts do not stand beside an error.
    if (value.error)
        showTiles(std::nullopt);
    showRead(value, [this](const DocumentSummary& summary) {
        // This has to be set before refilter, which picks the empty state from it.
        _any = summary.any;
        showTiles(summary);
        refilter();
    });
}

void DocumentTable::showTiles(const std::optional<DocumentSummary>& shown) {
    // Deleting the widget also takes it out of the column's layout. The pointer is cleared at once
    // because the early return below leaves the tab without tiles.
    delete _tiles;
    _tiles = nullptr;
    if (!_tab.isOpenType() || !shown || !shown->any)
        return;
    const DocumentSummary& summary = *shown;
    _tiles = new QWidget;
    auto* flow = new FlowLayout(_tiles, 12, 12);
    flow->setContentsMargins(0, 0, 0, 0);
    const auto amount = [this](Money value) { return QString::fromStdString(format().format(value)); };
    // A bill is money the business owes, so only that tab words the first tile from the other
    // side.
    flow->addWidget(new InfoTile(_tab.key == "bill" ? "You owe" : "Customers owe you", amount(summary.owed),
                                 AppColors::sky));
    // The tile is red from Money(1) upward and slate below that, so a zero amount raises no alarm.
    flow->addWidget(new InfoTile("Overdue", amount(summary.overdue),
                                 summary.overdue >= Money(1) ? AppColors::red : AppColors::slate));
    flow->addWidget(new InfoTile("Drafts", QString::number(summary.drafts), AppColors::slate));
    // Inserting at the table's own index pushes the table down by one, which puts the tiles
    // directly above it.
    column()->insertWidget(column()->indexOf(table()), _tiles);
    // A widget added to a shown layout would only appear after the next event loop turn.
    _tiles->show();
}

void DocumentTable::refilter() {
    // The indexes follow the order in which emptyStates adds its widgets: 0 for a tab without
    // documents, 1 for a search that leaves none. Changing one order means changing the other.
    _empty->setCurrentIndex(_any ? 1 : 0);
    PagedListPane::refilter();
}

QWidget* DocumentTable::emptyStates() {
    auto* holder = new QWidget;
    _empty = new QStackedLayout(holder);
    // A tab labelled "Invoices" would read "No invoices yet" here.
    _empty->addWidget(new EmptyState(_tab.icon, "No " + _tab.label.toLower() + " yet",
                                     "Click \"" + _tab.newLabel + "\" to create the first one."));
    _empty->addWidget(new EmptyState(_tab.icon, "Nothing matches your search"));
    return holder;
}

// An open type gets seven columns, with Due and Balance added; the others get five. The cell
// functions run later, whenever rows are drawn, so they hold copies of the local values or this
// pane, never references to locals.
std::vector<Col<Row>> DocumentTable::columns() {
    const QDate today = qt_dates::toQDate(screens().clock.today());
    const auto money = [this](const Row& row, const char* key) {
        return QString::fromStdString(format().formatString(JsonFields::textOrEmpty(row, key)));
    };
    std::vector<Col<Row>> columns;
    columns.push_back({"Number", [](const Row& row) { return cellText(textOf(row, "number"), {.bold = true}); }, 2});
    columns.push_back({contactHeading(_tab.key),
                       [](const Row& row) {
                           // A document without a contact name shows a dash instead of an empty
                           // cell.
                           const auto name = JsonFields::text(row, "contact_name");
                           return cellText(name ? QString::fromStdString(*name) : "-");
                       },
                       4});
    columns.push_back({"Date", [](const Row& row) { return cellText(fmtDate(textOf(row, "issue_date"))); }, 2});
    if (_tab.isOpenType())
        columns.push_back({"Due",
                           [today](const Row& row) {
                               const bool overdue = DocumentRules::isOverdue(row, today);
                               return cellText(fmtDate(textOf(row, "due_date")),
                                               {.color = overdue ? std::optional(AppColors::red) : std::nullopt});
                           },
                           2});
    columns.push_back(
        {"Total", [money](const Row& row) { return cellText(money(row, "total"), {.bold = true, .right = true}); },
         2, true});
    if (_tab.isOpenType())
        columns.push_back({"Balance",
                           [this](const Row& row) {
                               const QString status = textOf(row, "status");
                               // Void and draft documents show a dash, because a figure there
                               // would read as money still owed.
                               const QString balance =
                                   status == "void" || status == "draft"
                                       ? "-"
                                       : QString::fromStdString(format().format(DocumentRules::balance(row)));
                               return cellText(balance, {.right = true});
                           },
                           2, true});
    // Overdue is worked out from the row and today's date and handed to the chip next to the
    // stored status, by the same rule that colours the Due column.
    columns.push_back({"Status",
                       [today](const Row& row) {
                           return cellChip(
                               StatusChip::of(textOf(row, "status"), DocumentRules::isOverdue(row, today)));
                       },
                       2});
    return columns;
}
