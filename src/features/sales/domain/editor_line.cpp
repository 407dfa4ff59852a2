/*
 * Turns the text typed in one editor line into the input the document service takes, without ever
 * refusing it, so EditorChecks has to run before a save.
 */
#include "features/sales/domain/editor_line.h"

bool EditorLine::isBlank() const {
    // The quantity isn't looked at because it starts as "1": a row where only that or the tax was
    // changed still counts as blank.
    return description.trimmed().isEmpty() && price.trimmed().isEmpty() && !itemId;
}

DocLineInput EditorLine::toInput() const {
    DocLineInput input;
    input.itemId = itemId;
    input.accountId = accountId;
    input.description = description.trimmed().toStdString();
    input.quantity = Qty::tryParse(qty.toStdString()).value_or(Qty::zero());
    input.unitPrice = Money::tryParse(price.toStdString()).value_or(Money::zero());
    const QString rate = tax.trimmed();
    input.taxRate = rate.isEmpty() ? "0" : rate.toStdString();
    return input;
}
