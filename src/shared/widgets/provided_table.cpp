/*
 * Feeds a table from a list provider. Every value, the current one and those sent later, goes
 * through display, which filters the rows and decides whether the slot shows the table.
 */
#include "shared/widgets/provided_table.h"

#include "shared/widgets/async_slot.h"
#include "shared/widgets/has_data.h"

#include <QVBoxLayout>

ProvidedTable::ProvidedTable(ListProvider<Rows>& provider, std::vector<Col<Row>> columns,
                             std::function<void(const Row&)> onTap, QWidget* empty, Keep keep, bool quiet,
                             QWidget* parent)
    : QWidget(parent), _keep(std::move(keep)), _quiet(quiet), _slot(new AsyncSlot),
      _table(new AppTable<Row>(std::move(columns), {}, std::move(onTap), empty)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_slot);
    _table->setFitToRows(true);
    _slot->showContent(_table);
    _subscription = provider.subscribe([this](const AsyncValue<Rows>& value) { display(value); });
    // Shows what the provider holds now, without waiting for its next change.
    display(provider.value());
}

void ProvidedTable::redraw() {
    _table->setRows(_table->rows());
}

void ProvidedTable::display(const AsyncValue<Rows>& value) {
    // Tested before hasData, so a quiet table without data becomes an empty table instead.
    if (_quiet && !value.data) {
        _table->setRows({});
        _slot->showContent(_table);
        return;
    }
    if (!hasData(_slot, value))
        return;
    Rows kept;
    for (const Row& row : *value.data)
        if (!_keep || _keep(row))
            kept.push_back(row);
    _table->setRows(std::move(kept));
    _slot->showContent(_table);
}
