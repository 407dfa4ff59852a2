/*
 * Turns the totals kept on a pay run's row into a wrapping strip of money tiles. Each amount is
 * read as text, parsed to Money and formatted on its way into a tile; the ENPF and total cost
 * tiles are sums made here and not columns of the row.
 */
#include "features/payroll/presentation/pay_run_figures.h"

#include "core/money/money.h"
#include "core/utils/currency_format.h"
#include "features/payroll/domain/row_text.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/flow_layout.h"
#include "shared/widgets/info_tile.h"

namespace {

Money amountOf(const Row& run, const char* column) {
    // Text that does not parse counts as zero, so a tile is still drawn for it.
    return Money::tryParse(row_text::of(run, column).toStdString()).value_or(Money());
}

QWidget* tile(const QString& label, Money amount, const QColor& colour, const CurrencyFormat& format) {
    return new InfoTile(label, QString::fromStdString(format.format(amount)), colour);
}

} // namespace

PayRunFigures::PayRunFigures(const Row& run, const CurrencyFormat& format, QWidget* parent) : QWidget(parent) {
    const Money gross = amountOf(run, "total_gross");
    const Money employer = amountOf(run, "total_enpf_employer");
    auto* flow = new FlowLayout(this, 14, 14);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(tile("Gross pay", gross, AppColors::sky, format));
    flow->addWidget(tile("PAYE", amountOf(run, "total_paye"), AppColors::orange, format));
    flow->addWidget(tile("ENPF (employee + employer)", amountOf(run, "total_enpf_employee") + employer,
                         AppColors::violet, format));
    flow->addWidget(tile("Net pay to staff", amountOf(run, "total_net"), AppColors::green, format));
    // A gross of 10000 with an employer's share of 500 shows 10500; the employee's share stays out
    // of this sum.
    flow->addWidget(tile("Total cost to you", gross + employer, AppColors::pink, format));
}
