#pragma once

#include "core/utils/clock.h"

#include <QDate>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class DateField;

// A "From" and a "To" date field, 180 wide each, in a row that wraps. Whichever date
// the user moves, the other follows when needed so that from never comes after to.
class RangeBar : public QWidget {
    Q_OBJECT
public:
    using Range = std::pair<QDate, QDate>;
    using ChangeAction = std::function<void(QDate from, QDate to)>;

    static constexpr int fieldWidth = 180;

    RangeBar(QDate from, QDate to, ChangeAction onChanged, const Clock& clock = Clock::system(),
             QWidget* parent = nullptr);

    // The range after a new from date (none keeps the old one): to moves up to it when
    // it was earlier.
    static Range withFrom(QDate from, QDate to, std::optional<QDate> newFrom);
    // The range after a new to date (none keeps the old one): from moves back to it when
    // it was later.
    static Range withTo(QDate from, QDate to, std::optional<QDate> newTo);

    QDate from() const { return _from; }
    QDate to() const { return _to; }
    DateField* fromField() const { return _fromField; }
    DateField* toField() const { return _toField; }

private:
    void apply(Range range);

    QDate _from;
    QDate _to;
    ChangeAction _onChanged;
    DateField* _fromField;
    DateField* _toField;
};
