#pragma once

#include "core/data_providers/list_provider.h"
#include "core/database/row.h"
#include "features/sales/domain/document_summary.h"
#include "features/sales/domain/documents_tab.h"
#include "features/sales/presentation/paged_list_pane.h"
#include "shared/widgets/col.h"

#include <optional>
#include <vector>

class QStackedLayout;
struct ScreenContext;

// The content of one document tab: the tiles over all of its documents and the table
// of those the search leaves, each row leading to the document's page. The table reads
// a page of rows at a time as it is scrolled.
class DocumentTable : public PagedListPane {
    Q_OBJECT
public:
    DocumentTable(ScreenContext& screens, DocumentsTab tab, QString search, QWidget* parent = nullptr);

    // The tiles shown, in order; none while loading or when the tab has no tiles.
    QWidget* tiles() const { return _tiles; }
    // Which empty state the table would show: 0 no documents yet, 1 nothing matches.
    int emptyStateIndex() const;

private:
    void showValue(const AsyncValue<DocumentSummary>& value);
    void showTiles(const std::optional<DocumentSummary>& summary);
    void refilter() override;
    std::vector<Col<Row>> columns();
    QWidget* emptyStates();

    DocumentsTab _tab;
    bool _any = false;
    QWidget* _tiles = nullptr;
    QStackedLayout* _empty = nullptr;
    ListProvider<DocumentSummary> _summary;
    ListProvider<DocumentSummary>::Subscription _subscription;
};
