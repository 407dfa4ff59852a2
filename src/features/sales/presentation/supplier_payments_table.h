#pragma once

#include "core/data_providers/list_provider.h"
#include "core/database/row.h"
#include "core/utils/currency_format.h"
#include "shared/widgets/col.h"

#include <QCoroTask>
#include <QWidget>

#include <string>
#include <vector>

template <typename Row> class AppTable;
class QVBoxLayout;
struct ScreenContext;

// The payments made to suppliers, each with a "Cancel" that reverses it.
class SupplierPaymentsTable : public QWidget {
    Q_OBJECT
public:
    SupplierPaymentsTable(ScreenContext& screens, QString search, QWidget* parent = nullptr);

    void setSearch(const QString& search);
    AppTable<Row>* table() const { return _table; }
    QWidget* errorBanner() const { return _error; }

    // Asks first; a refused cancellation shows its message as a red toast.
    QCoro::Task<void> cancelPayment(std::string paymentId);

private:
    void showValue(const AsyncValue<Rows>& value);
    void refilter();
    std::vector<Col<Row>> columns();

    ScreenContext& _screens;
    QString _search;
    CurrencyFormat _format;
    Rows _all;
    QVBoxLayout* _column;
    QWidget* _loading;
    QWidget* _error = nullptr;
    AppTable<Row>* _table;
    ListProvider<Rows> _rows;
    ListProvider<Rows>::Subscription _subscription;
};
