#pragma once

#include "core/data_providers/list_provider.h"
#include "core/database/row.h"
#include "shared/widgets/paged_table.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <memory>

class AsyncSlot;
class SearchField;
struct ScreenContext;

// The journal entries, newest first, searched by number and description and read a
// page at a time as the table is scrolled; a row opens the entry's detail, "New
// journal entry" the manual entry dialog.
class JournalSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int pageSize = 200;

    explicit JournalSection(ScreenContext& screens, QWidget* parent = nullptr);

    SearchField* searchField() const { return _search; }
    PagedTable<Row>* table() const { return _table; }

private:
    void refresh();
    void refilter();
    Rows nextPage(const Rows& read, int count) const;
    std::vector<Col<Row>> columns() const;
    QCoro::Task<> newEntry();
    QCoro::Task<> openEntry(Row entry);

    ScreenContext& _screens;
    QString _searchText;
    SearchField* _search;
    AsyncSlot* _slot;
    PagedTable<Row>* _table = nullptr;
    // The first page, read again as the books change.
    std::unique_ptr<ListProvider<Rows>> _firstPage;
    ListProvider<Rows>::Subscription _subscription;
};
