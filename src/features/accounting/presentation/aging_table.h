#pragma once

#include "core/data_providers/list_provider.h"
#include "core/services/aging_row.h"
#include "shared/widgets/app_table.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class AsyncSlot;
struct ScreenContext;

// What each customer owes (receivables) or is owed to each supplier, by how long it
// has been due as of today, with a totals row; a contact's row opens its page.
class AgingTable : public QWidget {
    Q_OBJECT
public:
    // A row of the table: none is the totals row.
    using Line = std::optional<AgingRow>;

    AgingTable(ScreenContext& screens, bool receivables, QWidget* parent = nullptr);

    // None while the aging is not shown or there is nothing owed.
    AppTable<Line>* table() const;

private:
    void refresh();
    QWidget* build(const std::vector<AgingRow>& rows);

    ScreenContext& _screens;
    bool _receivables;
    AsyncSlot* _slot;
    std::unique_ptr<ListProvider<std::vector<AgingRow>>> _aging;
    ListProvider<std::vector<AgingRow>>::Subscription _watch;
};
