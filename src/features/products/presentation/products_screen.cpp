/*
 * Shows the stock figures and, under two tabs, the list of items and the list of stock levels. A
 * change of the data version or of the business reloads the overview, whose answer triggers
 * refresh; switching tabs or searching calls refresh directly. Refresh hides both tables, then
 * shows a loading sign, an error, or the current tab's table read again from its first page. The
 * dialogs opened from here never touch the lists themselves, as a write comes back through the
 * data version.
 */
#include "features/products/presentation/products_screen.h"

#include "core/providers/app_context.h"
#include "features/dashboard/presentation/badge_card.h"
#include "features/products/data/item_list_query.h"
#include "features/products/presentation/adjust_dialog.h"
#include "features/products/presentation/history_dialog.h"
#include "features/products/presentation/item_dialog.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/action_button.h"
#include "shared/widgets/async_state.h"
#include "shared/widgets/bare_box.h"
#include "shared/widgets/drop_later.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/filter_row.h"
#include "shared/widgets/flow_layout.h"
#include "shared/widgets/page_header.h"
#include "shared/widgets/paged_table.h"
#include "shared/widgets/scrolling_page.h"
#include "shared/widgets/section_tabs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor teal{0x14, 0xB8, 0xA6};
constexpr int statWidth = 250;

QString text(const Row& row, const char* key) {
    const auto found = row.find(key);
    return found != row.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

bool flag(const Row& row, const char* key) {
    // Only a stored integer 1 counts as on; a missing or null column is off.
    const auto found = row.find(key);
    return found != row.end() && found->is_number_integer() && found->get<int>() == 1;
}

QString quantityWithUnit(Qty quantity, const Row& item) {
    // Trimming removes the trailing space when the item has no unit.
    return (QString::fromStdString(quantity.toString()) + " " + text(item, "unit")).trimmed();
}

} // namespace

ProductsScreen::ProductsScreen(ScreenContext& screens, QWidget* parent)
    : QWidget(parent), _screens(screens), _overview([&store = screens.app.localStore()] {
          // The figures and the answer to whether any item exists are loaded together, so one
          // loading or error state covers both.
          return Overview{ItemListQuery::stats(store), ItemListQuery::any(store)};
      }) {
    QVBoxLayout* column = scrollingColumn(this, 16);
    auto* add = actionButton("Add product or service", "add");
    connect(add, &QPushButton::clicked, this, [this] { openItem(std::nullopt); });
    column->addWidget(
        new PageHeader("Products & stock", "What you sell, how many you have, and what it is worth.", {add}));
    column->addWidget(statsRow());
    column->addWidget(controlsRow());
    _itemsTable = buildItemsTable();
    column->addWidget(_itemsTable);
    _stockTable = buildStockTable();
    column->addWidget(_stockTable);
    // Loading signs, errors and empty messages go into this layout below the tables, which stay in
    // place and are only shown or hidden.
    _body = new QVBoxLayout;
    column->addLayout(_body);
    column->addStretch(1);

    AppContext& app = _screens.app;
    connect(&app.dataVersion(), &DataVersion::changed, this, [this] { _overview.reload(); });
    connect(&app, &AppContext::businessChanged, this, [this] { _overview.reload(); });
    _overviewSubscription = _overview.subscribe([this](const AsyncValue<Overview>&) { refresh(); });
    // Draws the present state at once instead of waiting for the overview's next change.
    refresh();
}

QWidget* ProductsScreen::statsRow() {
    auto* row = new QWidget;
    auto* flow = new FlowLayout(row, 12, 12);
    // The order matters: showStats fills these cards by position, so a card moved here must be
    // moved there too.
    const std::tuple<const char*, const char*, QColor> stats[] = {
        {"Stock value", "inventory_2", teal},
        {"Products tracked", "category", AppColors::sky},
        {"Running low", "warning", AppColors::amber},
        {"Out of stock", "remove_shopping_cart", AppColors::red}};
    for (const auto& [label, iconName, colour] : stats) {
        auto* card = new BadgeCard(iconName, colour, "", TextStyle::titleLarge, label);
        // A figure is never cut: a card whose figure needs more than the usual width is wider.
        card->setMinimumWidth(statWidth);
        card->topLabel()->setWordWrap(false);
        flow->addWidget(card);
        _stats.push_back(card);
    }
    return row;
}

QWidget* ProductsScreen::controlsRow() {
    // A button reads a single "&" as a shortcut marker.
    _tabs = new SectionTabs({{"sell", "items", "Products & services"}, {"warehouse", "stock", "Stock levels"}}, _tab,
                            [this](const QString& tab) { setTab(tab); });
    auto* row = new FilterRow(_tabs, "Search name or SKU", [this](const QString& search) {
        // The text is stored before the refresh, because the table readers take it from the member
        // when they run.
        _searchText = search;
        refresh();
    });
    _search = row->searchField();
    return row;
}

PagedTable<Row>* ProductsScreen::buildItemsTable() {
    const CurrencyFormat format = _screens.app.currencyFormat();
    // The format is copied into the helper, and the helper into the columns, since both are used
    // long after this method has returned.
    auto money = [format](const Row& item, const char* key) {
        return QString::fromStdString(format.formatString(text(item, key).toStdString()));
    };
    std::vector<Col<Row>> columns = {
        {"Name", [](const Row& r) { return cellText(text(r, "name"), {.bold = true}); }, 4},
        {"Type",
         [](const Row& r) {
             // Any kind other than "product" gets the service chip.
             return text(r, "kind") == "product" ? cellChip({"Product", teal}) : cellChip({"Service", AppColors::violet});
         },
         2},
        {"SKU", [](const Row& r) { return cellText(text(r, "sku")); }, 2},
        {"Price", [money](const Row& r) { return cellText(money(r, "unit_price"), {.right = true}); }, 2, true},
        {"Cost",
         [money](const Row& r) {
             // A service may have a stored cost, but its cell is left blank.
             return cellText(text(r, "kind") == "product" ? money(r, "cost_price") : QString(), {.right = true});
         },
         2, true},
        {"In stock", [this](const Row& r) { return inStockCell(r); }, 2, true}};
    auto* table = new PagedTable<Row>(
        std::move(columns),
        [this](const Rows& read, int count) {
            // The last row already read is passed on as the place to continue from, and null when
            // nothing has been read yet. The row itself is needed, not a page number, so the rows
            // read so far must stay in list order.
            return ItemListQuery::items(_screens.app.localStore(), _searchText, read.empty() ? nullptr : &read.back(),
                                        count);
        },
        [this](const Row& r) { openItem(r); });
    table->setFitToRows(true);
    return table;
}

PagedTable<StockLevel>* ProductsScreen::buildStockTable() {
    const CurrencyFormat format = _screens.app.currencyFormat();
    std::vector<Col<StockLevel>> columns = {
        {"Product", [](const StockLevel& l) { return cellText(text(l.item, "name"), {.bold = true}); }, 4},
        {"On hand", [this](const StockLevel& l) { return onHandCell(l); }, 2, true},
        {"Average cost",
         [format](const StockLevel& l) {
             return cellText(QString::fromStdString(format.format(l.costPrice)), {.right = true});
         },
         2, true},
        {"Value",
         [format](const StockLevel& l) {
             // The value is worked out per row: 12 on hand at an average cost of 250 give 3000.
             return cellText(QString::fromStdString(format.format(l.costPrice.timesQty(l.onHand))), {.right = true});
         },
         2, true},
        {"Reorder at",
         [](const StockLevel& l) {
             // A reorder level of zero means no warning is set, so it is shown as a dash.
             return cellText(l.reorderLevel == Qty() ? "-" : QString::fromStdString(l.reorderLevel.toString()),
                             {.right = true});
         },
         2, true},
        {"Status",
         [](const StockLevel& l) {
             // Being out is tested first, so a level that also counts as low gets the red chip.
             if (l.isOut())
                 return cellChip({"Out of stock", AppColors::red});
             return l.isLow() ? cellChip({"Low", AppColors::amber}) : cellChip({"OK", AppColors::green});
         },
         2},
        {"", [this](const StockLevel& l) { return cellWidget([this, l] { return levelButtons(l); }, true); }, 3,
         true}};
    auto* table = new PagedTable<StockLevel>(std::move(columns), [this](const std::vector<StockLevel>& read, int count) {
        // Pages continue from the last level read, as in the items table, and use the same search
        // text, so a search carries over between tabs.
        return ItemListQuery::levels(_screens.app.localStore(), _searchText, read.empty() ? nullptr : &read.back(),
                                     count);
    });
    table->setFitToRows(true);
    return table;
}

QWidget* ProductsScreen::levelButtons(const StockLevel& level) {
    auto* buttons = new QWidget;
    QHBoxLayout* row = bareRow(buttons, 4);
    row->addStretch(1);
    auto* count = new QPushButton("Count");
    count->setProperty("kind", "text");
    // The level is copied into each handler, because the reference passed in need not outlive this
    // call while the buttons do.
    connect(count, &QPushButton::clicked, this, [this, level] { countStock(level); });
    auto* history = new QPushButton("History");
    history->setProperty("kind", "text");
    connect(history, &QPushButton::clicked, this, [this, level] { openHistory(level); });
    row->addWidget(count);
    row->addWidget(history);
    return buttons;
}

Cell ProductsScreen::inStockCell(const Row& item) const {
    // Leaving early also keeps the on-hand column from being read for services and untracked
    // products.
    if (!flag(item, "track_stock"))
        return cellText("-", {.color = AppColors::slate, .right = true});
    // A tracked row must bring its on-hand figure as an integer, which goes straight into Qty,
    // while the reorder level is parsed and may be missing. The two forms are not interchangeable.
    const Qty onHand(item["on_hand"].get<std::int64_t>());
    const Qty reorder = Qty::tryParse(item.value("reorder_level", Row())).value_or(Qty());
    QColor colour = AppColors::green;
    // Zero and negative stock are red. With a reorder level of 5, both 5 and 4 on hand are amber
    // and 6 is green; a level of zero never gives amber.
    if (onHand <= Qty())
        colour = AppColors::red;
    else if (reorder > Qty() && reorder >= onHand)
        colour = AppColors::amber;
    return cellText(quantityWithUnit(onHand, item), {.bold = true, .color = colour, .right = true});
}

Cell ProductsScreen::onHandCell(const StockLevel& level) const {
    // No colour is set for a healthy level, so the cell keeps the table's own text colour, unlike
    // the green in the items list.
    std::optional<QColor> colour;
    if (level.isOut())
        colour = AppColors::red;
    else if (level.isLow())
        colour = AppColors::amber;
    return cellText(quantityWithUnit(level.onHand, level.item), {.bold = true, .color = colour, .right = true});
}

void ProductsScreen::setTab(const QString& tab) {
    // Stored before the refresh, which picks the table to show from this member.
    _tab = tab;
    _tabs->setSelected(tab);
    refresh();
}

// Reads the first page of the shown tab's rows, once the figures have answered.
void ProductsScreen::refresh() {
    // The tests at the end of this method rely on both pointers being empty unless this run fills
    // them.
    dropLater(_state);
    dropLater(_empty);
    showStats();
    // Hiding both first means that the loading and error cases show no table, and that the other
    // tab's table cannot stay behind.
    _itemsTable->setVisible(false);
    _stockTable->setVisible(false);
    const AsyncValue<Overview>& overview = _overview.value();
    // The order guards the data: it is read only once loading and failure have been ruled out.
    if (overview.isLoading())
        _state = loadingIndicator();
    else if (overview.error)
        _state = errorStateBanner(QString::fromStdString(overview.errorText));
    else if (_tab == "items")
        showItems(overview.data->anyItems);
    else
        showStock();
    if (_state)
        _body->addWidget(_state);
    if (_empty)
        _body->addWidget(_empty);
}

void ProductsScreen::showStats() {
    const AsyncValue<Overview>& overview = _overview.value();
    // Until the first load has answered, the cards show default figures. The currency format is
    // fetched on each call, so a changed currency reaches the value card.
    const StockStats stats = overview.data ? overview.data->stats : StockStats();
    _stats[0]->topLabel()->setText(QString::fromStdString(_screens.app.currencyFormat().format(stats.value)));
    _stats[1]->topLabel()->setText(QString::number(stats.tracked));
    _stats[2]->topLabel()->setText(QString::number(stats.low));
    _stats[3]->topLabel()->setText(QString::number(stats.out));
}

void ProductsScreen::showItems(bool anyItems) {
    // The first page is read here, so this must come before the rows are tested; otherwise the
    // answer would belong to the previous search.
    _itemsTable->restart();
    const bool shown = !_itemsTable->rows().empty();
    _itemsTable->setVisible(shown);
    // An empty table has two meanings. With nothing stored at all the user is offered a button to
    // add an item; with items stored but none matching the search, only a short message appears.
    if (!anyItems) {
        auto* first = actionButton("Add the first one", "add");
        connect(first, &QPushButton::clicked, this, [this] { openItem(std::nullopt); });
        _empty = new EmptyState("sell", "No products or services yet",
                                "Add the things you sell. Turn on stock tracking for goods you count.", first);
    } else if (!shown) {
        _empty = new EmptyState("sell", "Nothing matches");
    }
}

void ProductsScreen::showStock() {
    _stockTable->restart();
    // The table is shown only when the fresh read brought rows, so its header never stands above
    // nothing.
    const bool shown = !_stockTable->rows().empty();
    _stockTable->setVisible(shown);
    if (!shown)
        _empty = new EmptyState("inventory_2", "No stock-tracked products",
                                "Edit a product and switch on \"Count how many I have in stock\".");
}

// Each dialog runs the after-write step itself; the lists follow through the data version.
// A listed row holds only the columns the list shows; the dialog edits the whole item.
QCoro::Task<bool> ProductsScreen::openItem(std::optional<Row> item) {
    if (item) {
        // Only the id of the listed row is used. If the item is gone by now, no dialog opens and
        // the answer is false.
        item = _screens.app.localStore().find("items", text(*item, "id").toStdString());
        if (!item)
            co_return false;
    }
    co_return co_await showItemDialog(this, _screens, std::move(item));
}

QCoro::Task<bool> ProductsScreen::countStock(StockLevel level) {
    // The level is taken by value so that it lives in the coroutine while the dialog is open.
    // QCoro tasks start at once and run on without their Task object, which is why the click
    // handlers can drop the result.
    co_return co_await showAdjustDialog(this, _screens, std::move(level));
}

QCoro::Task<> ProductsScreen::openHistory(StockLevel level) {
    co_await showHistoryDialog(this, _screens, std::move(level));
}
