#pragma once

#include "core/data_providers/list_provider.h"
#include "core/database/row.h"
#include "shared/widgets/app_table.h"

#include <QWidget>

#include <functional>
#include <vector>

class AsyncSlot;

// A table over one list provider: a thin progress bar while the list loads, the
// error's own text when it failed, else the rows that `keep` lets through. A quiet
// table shows a list that is loading or failed as an empty one.
class ProvidedTable : public QWidget {
    Q_OBJECT
public:
    using Keep = std::function<bool(const Row&)>;

    ProvidedTable(ListProvider<Rows>& provider, std::vector<Col<Row>> columns,
                  std::function<void(const Row&)> onTap, QWidget* empty, Keep keep = {}, bool quiet = false,
                  QWidget* parent = nullptr);

    AppTable<Row>* table() const { return _table; }
    // Builds every cell again, for cells that read other lists.
    void redraw();

private:
    void display(const AsyncValue<Rows>& value);

    Keep _keep;
    bool _quiet;
    AsyncSlot* _slot;
    AppTable<Row>* _table;
    ListProvider<Rows>::Subscription _subscription;
};
