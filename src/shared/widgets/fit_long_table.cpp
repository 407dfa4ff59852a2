/*
 * Up to 30 rows the table fits its rows; beyond that it gets a minimum height of 560 instead.
 */
#include "shared/widgets/fit_long_table.h"

#include "shared/widgets/app_table_view.h"

namespace {

constexpr int fewRows = 30;
constexpr int scrollingHeight = 560;

} // namespace

void fitLongTable(AppTableView* table) {
    const bool few = table->rowCount() <= fewRows;
    table->setFitToRows(few);
    table->setMinimumHeight(few ? 0 : scrollingHeight);
}
