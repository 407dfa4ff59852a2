/*
 * Checks the typed text of a statutory rate and turns it into a row for storage, with kind
 * deciding which fields count. Call problem first: columns trims the text but does not check it.
 */
#include "features/payroll/domain/rate_input.h"

#include "features/payroll/domain/payroll_text.h"
#include "features/payroll/domain/rate_kinds.h"
#include "shared/widgets/display_text.h"

namespace {

// Blank text and a field the kind does not use both become null.
SqlValue textOrNull(bool used, const QString& text) {
    const QString trimmed = text.trimmed();
    return used && !trimmed.isEmpty() ? SqlValue(trimmed.toStdString()) : SqlValue();
}

} // namespace

std::optional<QString> RateInput::problem() const {
    using payroll_text::plainDecimal;
    if (isPercentKind(kind) && !plainDecimal(rate))
        return "Enter the percentage.";
    if ((kind == "paye_rebate" || kind == "enpf_ceiling") && !plainDecimal(fixedAmount))
        return "Enter the amount.";
    if (kind != "paye_bracket")
        return std::nullopt;
    const std::optional<double> from = plainDecimal(bandFrom);
    if (!from)
        return "Enter where this band starts.";
    // A limit the calculator cannot read, or one at or below the start, would tax the band wrongly.
    if (bandTo.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<double> to = plainDecimal(bandTo);
    if (!to)
        return "Enter where this band ends as a plain number, or leave it blank.";
    // A band from 500 to 500 is refused as well, since it would cover nothing.
    if (*to <= *from)
        return "The band must end above where it starts.";
    return std::nullopt;
}

// Columns the kind does not use are set to null rather than left out, so the row has the same keys
// for every kind. Numbers are kept as the trimmed text, so "12.50" is not passed through a double.
Row RateInput::columns() const {
    const bool band = kind == "paye_bracket";
    const bool fixed = kind == "paye_rebate" || kind == "enpf_ceiling";
    Row row;
    row["kind"] = kind.toStdString();
    row["label"] = rateKindLabel(kind).toStdString();
    row["band_from"] = band ? SqlValue(bandFrom.trimmed().toStdString()) : SqlValue();
    // A blank upper limit is stored as null and means the band has no end, so this is the one band
    // column that may stay empty.
    row["band_to"] = textOrNull(band, bandTo);
    row["rate"] = isPercentKind(kind) ? SqlValue(rate.trimmed().toStdString()) : SqlValue();
    row["fixed_amount"] = fixed ? SqlValue(fixedAmount.trimmed().toStdString()) : SqlValue();
    row["effective_from"] = isoDate(effectiveFrom).toStdString();
    return row;
}
