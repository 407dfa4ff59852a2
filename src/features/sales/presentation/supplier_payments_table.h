#pragma once

#include "core/data_providers/list_provider.h"
#include "core/database/row.h"
#include "core/utils/currency_format.h"
#include "shared/widgets/col.h"

#include <QCoroTask>
#include <QWidget>

#include <string>
#include <vector>

template <typename Row> class PagedTable;
class QVBoxLayout;
struct ScreenContext;

// The payments made to suppliers, each with a "Cancel" that reverses it, read a page
// at a time as the table is scrolled.
class SupplierPaymentsTable : public QWidget {
    Q_OBJECT
public:
    SupplierPaymentsTable(ScreenContext& screens, QString search, QWidget* parent = nullptr);

    void setSearch(const QString& search);
    PagedTable<Row>* table() const { return _table; }
    QWidget* errorBanner() const { return _error; }

    // Asks first; a refused cancellation shows its message as a red toast.
    QCoro::Task<void> cancelPayment(std::string paymentId);

private:
    void showValue(const AsyncValue<Rows>& value);
    Rows page(const Row* last, int count);
    void refilter();
    std::vector<Col<Row>> columns();

    ScreenContext& _screens;
    QString _search;
    CurrencyFormat _format;
    QVBoxLayout* _column;
    QWidget* _loading;
    QWidget* _error = nullptr;
    PagedTable<Row>* _table;
    // The first page, read again whenever the books change.
    ListProvider<Rows> _firstPage;
    ListProvider<Rows>::Subscription _subscription;
};
