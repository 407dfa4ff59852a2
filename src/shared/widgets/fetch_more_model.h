#pragma once

#include "shared/widgets/app_table_model.h"

#include <functional>

// A table model whose rows arrive a page at a time: the view asks for the next page
// when its last row comes into sight, so a long list is read only as far as it is seen.
class FetchMoreModel : public AppTableModel {
    Q_OBJECT
public:
    // Whether more rows may follow the ones behind `cells`.
    using HasMore = std::function<bool()>;
    // Reads the next page into the source behind `cells` and says how many rows it added.
    using FetchPage = std::function<int()>;

    FetchMoreModel(std::vector<TableColumn> columns, CellSource cells, HasMore hasMore, FetchPage fetchPage,
                   QObject* parent = nullptr);

    // Whether the item view over the rows asks for them itself. A view as tall as its rows
    // always has the last one in sight, so where the rows are fitted or shown as cards the
    // page around them asks instead, through `fetchNext`.
    void setViewFetches(bool fetches) { _viewFetches = fetches; }
    bool hasMore() const { return _hasMore(); }
    // Reads the next page when there is one.
    void fetchNext();

    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    HasMore _hasMore;
    FetchPage _fetchPage;
    bool _viewFetches = true;
};
