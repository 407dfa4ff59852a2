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
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

// A labelled date box in the look of an outlined field: "Not set" in grey or the date
// as "d MMM yyyy". A click puts the cursor in the box, where a date is typed as shown
// ("18 Dec 2026") or as 2026-12-18: it is taken on Return or when the focus leaves, and
// anything else shows a message under the box and changes nothing. At its end a
// calendar button, and a clear button before it when it is clearable and set. The
// calendar button, Down, Alt+Down or F4 open a calendar from 2000 to 2100 at the value
// (today when unset); picking a day shows it and passes it on, dismissing changes nothing.
class DateField : public QWidget {
    Q_OBJECT
public:
    using ChangeAction = std::function<void(std::optional<QDate>)>;

    DateField(const QString& label, std::optional<QDate> value, ChangeAction onChanged,
              bool clearable = false, const Clock& clock = Clock::system(), QWidget* parent = nullptr);
    ~DateField() override;

    std::optional<QDate> value() const { return _value; }
    void setValue(std::optional<QDate> value);

    QString displayedText() const;
    QLineEdit* lineEdit() const { return _edit; }
    // The message under the box, when what was typed is no date.
    std::optional<QString> error() const;
    FieldFrame* frame() const { return _frame; }
    // None unless the field is clearable and set.
    QPushButton* clearButton() const;
    QPushButton* calendarButton() const { return _calendarButton; }
    // The calendar while the picker is open, else none.
    QCalendarWidget* pickerCalendar() const;

    // What the calendar button does.
    void openPicker();
    // Takes the typed text as the date; false when it is none.
    bool takeTyped();

    // The message under the box with the field's label in front ("Date: Enter a date
    // like ..."), or none: what a form that cannot be saved yet says about it.
    std::optional<QString> problem() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<> pick();
    QWidget* trailingIcons();
    bool handleKey(const QKeyEvent* event);
    void showMessage(const std::optional<QString>& message);
    void showValue();
    QDate today() const;

    QString _label;
    std::optional<QDate> _value;
    ChangeAction _onChanged;
    bool _clearable;
    const Clock* _clock;
    FieldFrame* _frame;
    QLineEdit* _edit;
    QLabel* _message;
    QPushButton* _calendarButton = nullptr;
    QPushButton* _clearButton = nullptr;
    QPointer<DatePickerDialog> _picker;
};

// The problem of the first date field under `root` whose text is no date, or none; what
// is typed is not taken.
std::optional<QString> datesProblem(QWidget* root);

// Takes the text still typed in each date field under `root` (a save can come while the
// focus stays in a box, as a click on a button that takes no focus does), then gives the
// problem of the first field whose text is no date; a form is not saved while one shows,
// as the date it would save is not the one on screen.
std::optional<QString> takeTypedDates(QWidget* root);
