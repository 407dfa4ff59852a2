#pragma once

#include "core/data_providers/list_provider.h"
#include "core/database/row.h"
#include "core/utils/currency_format.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <string>

template <typename Row> class PagedTable;
class QVBoxLayout;
struct ScreenContext;

// The frame of a list read a page at a time: a thin bar while its first read runs, the
// error's banner over the hidden table when that failed, else the table. The read runs
// again whenever the books change or another business is opened.
class PagedListPane : public QWidget {
    Q_OBJECT
public:
    void setSearch(const QString& search);

    PagedTable<Row>* table() const { return _table; }
    QWidget* errorBanner() const { return _error; }
    QWidget* loadingBar() const { return _loading; }

protected:
    PagedListPane(ScreenContext& screens, QString search, QWidget* parent);

    // Puts the table under the bar, hidden until the first read has answered, and
    // runs `reload` whenever the books change.
    void place(PagedTable<Row>* table, std::function<void()> reload);
    // Shows the read as it stands: its data goes to `showData`, under the business's
    // current currency format, and then the table shows.
    template <typename T, typename ShowData> void showRead(const AsyncValue<T>& value, ShowData showData) {
        showRead(value.isLoading(), value.error ? &value.errorText : nullptr,
             value.data ? std::function<void()>([&] { showData(*value.data); }) : std::function<void()>());
    }
    // Shows the rows the search now leaves.
    virtual void refilter();

    ScreenContext& screens() const { return _screens; }
    const QString& search() const { return _search; }
    const CurrencyFormat& format() const { return _format; }
    QVBoxLayout* column() const { return _column; }

private:
    void showRead(bool loading, const std::string* errorText, const std::function<void()>& showData);

    ScreenContext& _screens;
    QString _search;
    CurrencyFormat _format;
    QVBoxLayout* _column;
    QWidget* _loading;
    QWidget* _error = nullptr;
    PagedTable<Row>* _table = nullptr;
};
