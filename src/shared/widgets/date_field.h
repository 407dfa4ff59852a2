#pragma once

#include "core/utils/clock.h"

#include <QCoroTask>
#include <QDate>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class DatePickerDialog;
class FieldFrame;
class QCalendarWidget;
class QLabel;
class QPushButton;

// A labelled, tappable date box in the look of an outlined field: "Not set" in grey or
// the date as "d MMM yyyy". At its end a clear button when it is clearable and set,
// else a calendar icon. A tap opens a calendar from 2000 to 2100 at the value (today
// when unset); picking a day shows it and passes it on, dismissing changes nothing.
class DateField : public QWidget {
    Q_OBJECT
public:
    using ChangeAction = std::function<void(std::optional<QDate>)>;

    DateField(const QString& label, std::optional<QDate> value, ChangeAction onChanged,
              bool clearable = false, const Clock& clock = Clock::system(), QWidget* parent = nullptr);

    std::optional<QDate> value() const { return _value; }
    void setValue(std::optional<QDate> value);

    QString displayedText() const;
    FieldFrame* frame() const { return _frame; }
    // None unless the field is clearable and set.
    QPushButton* clearButton() const;
    // The calendar while the picker is open, else none.
    QCalendarWidget* pickerCalendar() const;

    // What a tap on the box does.
    void openPicker();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<> pick();
    QWidget* trailingIcons();
    void showValue();
    QDate today() const;

    std::optional<QDate> _value;
    ChangeAction _onChanged;
    bool _clearable;
    const Clock* _clock;
    FieldFrame* _frame;
    QLabel* _text;
    QLabel* _calendarIcon = nullptr;
    QPushButton* _clearButton = nullptr;
    QPointer<DatePickerDialog> _picker;
};
