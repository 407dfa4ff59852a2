#include "features/payroll/presentation/pay_run_figures.h"

#include "core/money/money.h"
#include "core/utils/currency_format.h"
#include "features/payroll/domain/row_text.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/flow_layout.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

Money amountOf(const Row& run, const char* column) {
    return Money::tryParse(row_text::of(run, column).toStdString()).value_or(Money());
}

QWidget* tile(const QString& label, Money amount, const QColor& colour, const CurrencyFormat& format) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(styledLabel(label, TextStyle::bodySmall));
    QLabel* value = styledLabel(QString::fromStdString(format.format(amount)), TextStyle::titleLarge);
    value->setStyleSheet(QString("color: %1;").arg(colour.name()));
    column->addWidget(value);
    auto* card = new AppCard(body);
    card->setFixedWidth(230);
    return card;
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
    flow->addWidget(tile("Total cost to you", gross + employer, QColor(0xEC, 0x48, 0x99), format));
}
