#pragma once

#include "core/data_providers/list_provider.h"
#include "core/database/row.h"
#include "features/sales/presentation/paged_list_pane.h"
#include "shared/widgets/col.h"

#include <QCoroTask>

#include <string>
#include <vector>

struct ScreenContext;

// The payments made to suppliers, each with a "Cancel" that reverses it, read a page
// at a time as the table is scrolled.
class SupplierPaymentsTable : public PagedListPane {
    Q_OBJECT
public:
    SupplierPaymentsTable(ScreenContext& screens, QString search, QWidget* parent = nullptr);

    // Asks first; a refused cancellation shows its message as a red toast.
    QCoro::Task<void> cancelPayment(std::string paymentId);

private:
    Rows page(const Row* last, int count);
    std::vector<Col<Row>> columns();

    // The first page, read again whenever the books change.
    ListProvider<Rows> _firstPage;
    ListProvider<Rows>::Subscription _subscription;
};
