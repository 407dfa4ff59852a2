#pragma once

#include "core/money/qty.h"
#include "core/data_providers/list_provider.h"
#include "core/database/row.h"
#include "core/services/stock_level.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <map>
#include <optional>
#include <string>
#include <vector>

template <typename T> class AppTable;
class BadgeCard;
class QVBoxLayout;
class SearchField;
class SectionTabs;
struct Cell;
struct ScreenContext;

// The things the business sells and the stock of the goods it counts: four stock figures
// above two tabs, the active items with their prices and stock, and the stock levels
// with a count and a history for each.
class ProductsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ProductsScreen(ScreenContext& screens, QWidget* parent = nullptr);

    QString tab() const { return _tab; }
    void setTab(const QString& tab);
    SectionTabs* tabs() const { return _tabs; }
    SearchField* searchField() const { return _search; }
    AppTable<Row>* itemsTable() const { return _itemsTable; }
    AppTable<StockLevel>* stockTable() const { return _stockTable; }
    // The four figures, in order: stock value, products tracked, running low, out of stock.
    std::vector<BadgeCard*> statCards() const { return _stats; }
    // What stands in place of the shown tab's table when it has no row; none otherwise.
    QWidget* emptyElement() const { return _empty; }

    Cell inStockCell(const Row& item) const;
    Cell onHandCell(const StockLevel& level) const;

    QCoro::Task<bool> openItem(std::optional<Row> item);
    QCoro::Task<bool> countStock(StockLevel level);
    QCoro::Task<> openHistory(StockLevel level);

private:
    QWidget* statsRow();
    QWidget* controlsRow();
    AppTable<Row>* buildItemsTable();
    AppTable<StockLevel>* buildStockTable();
    QWidget* levelButtons(const StockLevel& level);
    void refresh();
    void showStats();
    void showItems();
    void showStock();

    ScreenContext& _screens;
    QString _tab = "items";
    QString _searchText;
    std::vector<StockLevel> _levels;
    ListProvider<std::vector<StockLevel>> _levelsProvider;

    std::vector<BadgeCard*> _stats;
    SectionTabs* _tabs = nullptr;
    SearchField* _search = nullptr;
    AppTable<Row>* _itemsTable;
    AppTable<StockLevel>* _stockTable;
    QVBoxLayout* _body;
    QPointer<QWidget> _state;
    QPointer<QWidget> _empty;

    ListProvider<Rows>::Subscription _itemsSubscription;
    ListProvider<std::map<std::string, Qty>>::Subscription _onHandSubscription;
    ListProvider<std::vector<StockLevel>>::Subscription _levelsSubscription;
};
