#include "features/payroll/presentation/provided_table.h"

#include "shared/widgets/async_state.h"
#include "shared/widgets/banner.h"

#include <QStackedLayout>
#include <QVBoxLayout>

ProvidedTable::ProvidedTable(ListProvider<Rows>& provider, std::vector<Col<Row>> columns,
                             std::function<void(const Row&)> onTap, QWidget* empty, Keep keep, bool quiet,
                             QWidget* parent)
    : QWidget(parent), _keep(std::move(keep)), _quiet(quiet), _stack(new QStackedLayout(this)),
      _loading(new QWidget), _errorHolder(new QWidget),
      _table(new AppTable<Row>(std::move(columns), {}, std::move(onTap), empty)) {
    auto* loadingColumn = new QVBoxLayout(_loading);
    loadingColumn->setContentsMargins(0, 0, 0, 0);
    loadingColumn->addWidget(loadingIndicator());
    loadingColumn->addStretch(1);
    auto* errorColumn = new QVBoxLayout(_errorHolder);
    errorColumn->setContentsMargins(0, 0, 0, 0);
    _table->setFitToRows(true);
    _stack->addWidget(_loading);
    _stack->addWidget(_errorHolder);
    _stack->addWidget(_table);
    _subscription = provider.subscribe([this](const AsyncValue<Rows>& value) { display(value); });
    display(provider.value());
}

void ProvidedTable::redraw() {
    _table->setRows(_table->rows());
}

void ProvidedTable::display(const AsyncValue<Rows>& value) {
    if (_quiet && !value.data) {
        _table->setRows({});
        _stack->setCurrentWidget(_table);
        return;
    }
    if (value.isLoading()) {
        _stack->setCurrentWidget(_loading);
        return;
    }
    if (!value.data) {
        while (QLayoutItem* item = _errorHolder->layout()->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        _errorHolder->layout()->addWidget(errorStateBanner(QString::fromStdString(value.errorText)));
        _stack->setCurrentWidget(_errorHolder);
        return;
    }
    Rows kept;
    for (const Row& row : *value.data)
        if (!_keep || _keep(row))
            kept.push_back(row);
    _table->setRows(std::move(kept));
    _stack->setCurrentWidget(_table);
}
