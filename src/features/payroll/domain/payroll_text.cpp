/*
 * Formats stored values for display and parses typed numbers, each function working on its own
 * argument alone.
 */
#include "features/payroll/domain/payroll_text.h"

#include "features/payroll/domain/row_text.h"
#include "shared/widgets/display_text.h"

#include <QRegularExpression>

#include <cmath>

namespace payroll_text {

QString period(const Row& run) {
    return fmtDate(row_text::of(run, "period_start")) + " - " + fmtDate(row_text::of(run, "period_end"));
}

std::string safeFileName(std::string name) {
    for (char& c : name)
        if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
            c = '-';
    return name;
}

std::optional<double> plainDecimal(const QString& text) {
    // A digit is needed on at least one side of the point: "5." and ".5" pass, "." and "1e3" do
    // not.
    static const QRegularExpression decimal(R"(^[+-]?(\d+\.?\d*|\.\d+)$)");
    const QString trimmed = text.trimmed();
    if (!decimal.match(trimmed).hasMatch())
        return std::nullopt;
    return trimmed.toDouble();
}

QString withoutTrailingZeros(QString text) {
    static const QRegularExpression zeros(R"(\.0*$)");
    static const QRegularExpression fractionZeros(R"((\.\d*?[1-9])0+$)");
    if (!text.contains('.'))
        return text;
    // "7.50" loses its last zero here. "12.00" has no other digit after the point, so the next
    // replacement removes the point and zeros together. Whole numbers such as "100" have already
    // returned untouched.
    text.replace(fractionZeros, "\\1");
    text.replace(zeros, "");
    return text;
}

QString daysLeft(double days) {
    // 2.04 rounds to 2.0 and reads "2"; 2.25 rounds to 2.3.
    const double rounded = std::round(days * 10) / 10;
    if (rounded == std::floor(rounded))
        return QString::number(static_cast<long long>(rounded));
    return QString::number(rounded, 'f', 1);
}

} // namespace payroll_text
