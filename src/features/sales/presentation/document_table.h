#pragma once

#include "core/data_providers/list_provider.h"
#include "core/database/row.h"
#include "core/utils/currency_format.h"
#include "features/sales/domain/documents_tab.h"
#include "shared/widgets/col.h"

#include <QWidget>

#include <vector>

template <typename Row> class AppTable;
class QStackedLayout;
class QVBoxLayout;
struct ScreenContext;

// The content of one document tab: the tiles over all of its documents and the table
// of those the search leaves, each row leading to the document's page.
class DocumentTable : public QWidget {
    Q_OBJECT
public:
    DocumentTable(ScreenContext& screens, DocumentsTab tab, QString search, QWidget* parent = nullptr);

    void setSearch(const QString& search);

    AppTable<Row>* table() const { return _table; }
    // The tiles shown, in order; none while loading or when the tab has no tiles.
    QWidget* tiles() const { return _tiles; }
    QWidget* errorBanner() const { return _error; }
    QWidget* loadingBar() const { return _loading; }
    // Which empty state the table would show: 0 no documents yet, 1 nothing matches.
    int emptyStateIndex() const;

private:
    void showValue(const AsyncValue<Rows>& value);
    void showTiles(const Rows& rows);
    void refilter();
    std::vector<Col<Row>> columns();
    QWidget* emptyStates();

    ScreenContext& _screens;
    DocumentsTab _tab;
    QString _search;
    CurrencyFormat _format;
    Rows _all;
    QVBoxLayout* _column;
    QWidget* _loading;
    QWidget* _error = nullptr;
    QWidget* _tiles = nullptr;
    QStackedLayout* _empty = nullptr;
    AppTable<Row>* _table;
    ListProvider<Rows> _rows;
    ListProvider<Rows>::Subscription _subscription;
};
