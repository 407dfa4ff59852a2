/*
 * Keeps two date fields in order. A change in either field goes through withFrom or withTo, which
 * only compute the new range, and then through apply, which stores it, writes it to the fields and
 * reports it.
 */
#include "shared/widgets/range_bar.h"

#include "shared/widgets/date_field.h"
#include "shared/widgets/flow_layout.h"

#include <tuple>

RangeBar::RangeBar(QDate from, QDate to, ChangeAction onChanged, const Clock& clock, QWidget* parent)
    : QWidget(parent), _from(from), _to(to), _onChanged(std::move(onChanged)) {
    auto* flow = new FlowLayout(this, 12, 12);
    _fromField = new DateField(
        "From", from, [this](std::optional<QDate> date) { apply(withFrom(_from, _to, date)); }, false, clock,
        this);
    _toField = new DateField(
        "To", to, [this](std::optional<QDate> date) { apply(withTo(_from, _to, date)); }, false, clock, this);
    for (DateField* field : {_fromField, _toField}) {
        field->setFixedWidth(fieldWidth);
        flow->addWidget(field);
    }
}

RangeBar::Range RangeBar::withFrom(QDate from, QDate to, std::optional<QDate> newFrom) {
    const QDate start = newFrom.value_or(from);
    // With 1 to 10 May, a new from date of 15 May gives 15 to 15 May, while 5 May gives 5 to 10
    // May.
    return {start, to < start ? start : to};
}

RangeBar::Range RangeBar::withTo(QDate from, QDate to, std::optional<QDate> newTo) {
    const QDate end = newTo.value_or(to);
    return {from > end ? end : from, end};
}

// The action comes last: it may rebuild the screen that holds this bar.
void RangeBar::apply(Range range) {
    std::tie(_from, _to) = range;
    // Both fields are written, since the other date may have moved too and a field left without a
    // date must show the old one again.
    _fromField->setValue(_from);
    _toField->setValue(_to);
    if (_onChanged)
        _onChanged(_from, _to);
}
