#pragma once

#include "core/database/row.h"

#include <QString>

#include <optional>
#include <string>

// Texts the payroll screens build from stored values.
namespace payroll_text {

// The run's period_start and period_end as "d MMM yyyy", joined by " - ".
QString period(const Row& run);
// A suggested file name with \ / : * ? " < > | each replaced by "-".
std::string safeFileName(std::string name);
// Trimmed text that is a plain decimal number ("12", "-2.5", ".5"); no thousands
// separators, exponents or words.
std::optional<double> plainDecimal(const QString& text);
// A stored real number with a trailing point and zeros removed: "12.0" reads 12, "7.50" 7.5.
QString withoutTrailingZeros(QString text);
// Days left: no decimals when whole, else one.
QString daysLeft(double days);

} // namespace payroll_text
