/*
 * Grows a table page by page. The view's fetchMore and direct fetchNext calls share one path,
 * which reads a page first and then appends as many rows as it reported.
 */
#include "shared/widgets/fetch_more_model.h"

FetchMoreModel::FetchMoreModel(std::vector<TableColumn> columns, CellSource cells, HasMore hasMore,
                               FetchPage fetchPage, QObject* parent)
    : AppTableModel(std::move(columns), std::move(cells), parent), _hasMore(std::move(hasMore)),
      _fetchPage(std::move(fetchPage)) {}

void FetchMoreModel::fetchNext() {
    if (_hasMore())
        appendRows(_fetchPage());
}

bool FetchMoreModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && _viewFetches && _hasMore();
}

void FetchMoreModel::fetchMore(const QModelIndex& parent) {
    if (canFetchMore(parent))
        fetchNext();
}
