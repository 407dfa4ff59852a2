/*
 * Flattens a payslip into one ordered list of rows that a view can walk from top to bottom. Detail
 * lines are filtered by type into blocks, while the two totals come from the payslip's own
 * columns.
 */
#include "features/payroll/domain/payslip_rows.h"

#include "core/money/money.h"
#include "core/utils/json_fields.h"
#include "features/payroll/domain/row_text.h"

namespace {

void addBlock(std::vector<RRowLite>& rows, const QString& title, const Rows& lines, const char* type,
              const CurrencyFormat& format) {
    // The block is gathered apart so that its heading is added only once a line has matched.
    std::vector<RRowLite> block;
    for (const Row& line : lines) {
        if (JsonFields::textOrEmpty(line, "line_type") != type)
            continue;
        // An amount that cannot be parsed falls back to a default Money, so the line keeps its
        // label instead of disappearing.
        const Money amount = Money::tryParse(JsonFields::field(line, "amount")).value_or(Money());
        block.push_back({row_text::of(line, "label"), QString::fromStdString(format.format(amount))});
    }
    if (block.empty())
        return;
    rows.push_back({title, {}, false, true});
    rows.insert(rows.end(), block.begin(), block.end());
}

// The figure is the stored one, not a sum of the lines above it, and it is added even when the
// block before it was left out.
void addTotal(std::vector<RRowLite>& rows, const QString& label, const Row& payslip, const char* column,
              const CurrencyFormat& format) {
    const std::string amount = row_text::of(payslip, column).toStdString();
    rows.push_back({label, QString::fromStdString(format.formatString(amount)), true, false});
}

} // namespace

std::vector<RRowLite> payslipRows(const Row& payslip, const Rows& lines, const CurrencyFormat& format) {
    std::vector<RRowLite> rows;
    addBlock(rows, "Earnings", lines, "earning", format);
    addTotal(rows, "Gross pay", payslip, "gross", format);
    addBlock(rows, "Deductions", lines, "deduction", format);
    addTotal(rows, "Net pay", payslip, "net_pay", format);
    addBlock(rows, "Paid by your business (not deducted)", lines, "employer_contribution", format);
    return rows;
}
