#pragma once

#include "core/data_providers/list_provider.h"
#include "core/database/row.h"
#include "core/utils/currency_format.h"
#include "features/sales/domain/document_summary.h"
#include "features/sales/domain/documents_tab.h"
#include "shared/widgets/col.h"

#include <QWidget>

#include <vector>

template <typename Row> class PagedTable;
class QStackedLayout;
class QVBoxLayout;
struct ScreenContext;

// The content of one document tab: the tiles over all of its documents and the table
// of those the search leaves, each row leading to the document's page. The table reads
// a page of rows at a time as it is scrolled.
class DocumentTable : public QWidget {
    Q_OBJECT
public:
    DocumentTable(ScreenContext& screens, DocumentsTab tab, QString search, QWidget* parent = nullptr);

    void setSearch(const QString& search);

    PagedTable<Row>* table() const { return _table; }
    // The tiles shown, in order; none while loading or when the tab has no tiles.
    QWidget* tiles() const { return _tiles; }
    QWidget* errorBanner() const { return _error; }
    QWidget* loadingBar() const { return _loading; }
    // Which empty state the table would show: 0 no documents yet, 1 nothing matches.
    int emptyStateIndex() const;

private:
    void showValue(const AsyncValue<DocumentSummary>& value);
    void showTiles(const std::optional<DocumentSummary>& summary);
    void refilter();
    std::vector<Col<Row>> columns();
    QWidget* emptyStates();

    ScreenContext& _screens;
    DocumentsTab _tab;
    QString _search;
    CurrencyFormat _format;
    bool _any = false;
    QVBoxLayout* _column;
    QWidget* _loading;
    QWidget* _error = nullptr;
    QWidget* _tiles = nullptr;
    QStackedLayout* _empty = nullptr;
    PagedTable<Row>* _table;
    ListProvider<DocumentSummary> _summary;
    ListProvider<DocumentSummary>::Subscription _subscription;
};
