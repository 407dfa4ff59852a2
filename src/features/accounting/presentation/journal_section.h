#pragma once

#include "core/data_providers/list_provider.h"
#include "core/database/row.h"
#include "shared/widgets/app_table.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <memory>

class AsyncSlot;
class SearchField;
struct ScreenContext;

// The newest 500 journal entries, searched by number and description; a row opens
// the entry's detail, "New journal entry" the manual entry dialog.
class JournalSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int newestEntries = 500;

    explicit JournalSection(ScreenContext& screens, QWidget* parent = nullptr);

    SearchField* searchField() const { return _search; }
    AppTable<Row>* table() const { return _table; }

    // Entries whose number and memo, joined by a blank, hold the lower-case search text.
    static Rows matching(const Rows& entries, const QString& search);

private:
    void refresh();
    QCoro::Task<> newEntry();
    QCoro::Task<> openEntry(Row entry);

    ScreenContext& _screens;
    QString _searchText;
    SearchField* _search;
    AsyncSlot* _slot;
    AppTable<Row>* _table = nullptr;
    std::unique_ptr<ListProvider<Rows>> _entries;
    ListProvider<Rows>::Subscription _subscription;
};
