/*
 * Switches one column between a loading bar, an error banner and a table. A subclass hands over
 * its table and its reload through place(), and passes each state of the read to showRead(), which
 * decides what is visible. refilter() and showRead() use the table without a check, so place() has
 * to run before them.
 */
#include "features/sales/presentation/paged_list_pane.h"

#include "core/providers/app_context.h"
#include "shared/screen_context.h"
#include "shared/widgets/async_state.h"
#include "shared/widgets/paged_table.h"

#include <QVBoxLayout>

PagedListPane::PagedListPane(ScreenContext& screens, QString search, QWidget* parent)
    : QWidget(parent), _screens(screens), _search(std::move(search)), _format(screens.app.currencyFormat()) {
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(16);
    _loading = loadingIndicator();
    _column->addWidget(_loading);
}

void PagedListPane::setSearch(const QString& search) {
    _search = search;
    refilter();
}

void PagedListPane::place(PagedTable<Row>* table, std::function<void()> reload) {
    _table = table;
    _table->hide();
    _column->addWidget(_table, 1);
    // Cards keep their own height; the room they leave goes below them, not to the tiles.
    _column->addStretch(0);
    connect(&_screens.app.dataVersion(), &DataVersion::changed, this, reload);
    connect(&_screens.app, &AppContext::businessChanged, this, reload);
}

void PagedListPane::refilter() { _table->restart(); }

void PagedListPane::showRead(bool loading, const std::string* errorText, const std::function<void()>& showData) {
    _loading->setVisible(loading);
    delete _error;
    _error = nullptr;
    if (errorText) {
        _error = errorStateBanner(QString::fromStdString(*errorText));
        // Index 1 is right below the loading bar, which the constructor put at index 0.
        _column->insertWidget(1, _error);
        _table->hide();
        return;
    }
    // Without data or an error the table stays as it was, hidden before the first read.
    if (!showData)
        return;
    _format = _screens.app.currencyFormat();
    showData();
    _table->show();
}
