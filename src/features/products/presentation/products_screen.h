#pragma once

#include "core/money/qty.h"
#include "core/data_providers/list_provider.h"
#include "core/database/row.h"
#include "core/services/stock_level.h"
#include "features/products/domain/stock_stats.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

template <typename Row> class PagedTable;
class BadgeCard;
class QVBoxLayout;
class SearchField;
class SectionTabs;
struct Cell;
struct ScreenContext;

// The things the business sells and the stock of the goods it counts: four stock figures
// above two tabs, the active items with their prices and stock, and the stock levels
// with a count and a history for each. The figures are read by sums, the tables a page
// at a time as they are scrolled.
class ProductsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ProductsScreen(ScreenContext& screens, QWidget* parent = nullptr);

    QString tab() const { return _tab; }
    void setTab(const QString& tab);
    SectionTabs* tabs() const { return _tabs; }
    SearchField* searchField() const { return _search; }
    PagedTable<Row>* itemsTable() const { return _itemsTable; }
    PagedTable<StockLevel>* stockTable() const { return _stockTable; }
    // The four figures, in order: stock value, products tracked, running low, out of stock.
    std::vector<BadgeCard*> statCards() const { return _stats; }
    // What stands in place of the shown tab's table when it has no row; none otherwise.
    QWidget* emptyElement() const { return _empty; }

    Cell inStockCell(const Row& item) const;
    Cell onHandCell(const StockLevel& level) const;

    // The dialog of the item (read whole by its id), or of a new one without.
    QCoro::Task<bool> openItem(std::optional<Row> item);
    QCoro::Task<bool> countStock(StockLevel level);
    QCoro::Task<> openHistory(StockLevel level);

private:
    QWidget* statsRow();
    QWidget* controlsRow();
    // The figures and whether there is any item, read again as the books change.
    struct Overview {
        StockStats stats;
        bool anyItems = false;
    };

    PagedTable<Row>* buildItemsTable();
    PagedTable<StockLevel>* buildStockTable();
    QWidget* levelButtons(const StockLevel& level);
    void refresh();
    void showStats();
    void showItems(bool anyItems);
    void showStock();

    ScreenContext& _screens;
    QString _tab = "items";
    QString _searchText;
    ListProvider<Overview> _overview;

    std::vector<BadgeCard*> _stats;
    SectionTabs* _tabs = nullptr;
    SearchField* _search = nullptr;
    PagedTable<Row>* _itemsTable;
    PagedTable<StockLevel>* _stockTable;
    QVBoxLayout* _body;
    QPointer<QWidget> _state;
    QPointer<QWidget> _empty;

    ListProvider<Overview>::Subscription _overviewSubscription;
};
