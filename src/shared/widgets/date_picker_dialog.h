#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;

// The calendar a date field drops down, from 1 January 2000 to 1 January 2100: a click
// on a day (or Enter) picks it and accepts; Escape or a click elsewhere dismisses it.
class DatePickerDialog : public QDialog {
    Q_OBJECT
public:
    static QDate firstDate() { return {2000, 1, 1}; }
    static QDate lastDate() { return {2100, 1, 1}; }

    DatePickerDialog(QDate initial, QWidget* parent);

    QCalendarWidget* calendar() const { return _calendar; }
    QDate pickedDate() const;

    // Places the calendar just under the given widget.
    void placeUnder(const QWidget* anchor);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCalendarWidget* _calendar;
};
