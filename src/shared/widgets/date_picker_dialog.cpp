/*
 * Shows a calendar in a popup and closes it with the accepted result as soon as a day is clicked
 * or activated. The calendar's own selection is the only store of the day, and pickedDate reads it
 * straight from there. That selection also moves with the arrow keys, so it stands for a choice
 * only once the dialog was accepted.
 */
#include "shared/widgets/date_picker_dialog.h"


#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/widgets/popup_place.h"

#include <QCalendarWidget>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The theme's arrows and one text colour for every day of the week.
void styleCalendar(QCalendarWidget& calendar) {
    // The buttons are found by the object names Qt gives them; when one is not found, its arrow is
    // left alone.
    if (auto* previous = calendar.findChild<QToolButton*>("qt_calendar_prevmonth"))
        previous->setIcon(icon("chevron_left", AppColors::ink, 22));
    if (auto* next = calendar.findChild<QToolButton*>("qt_calendar_nextmonth"))
        next->setIcon(icon("chevron_right", AppColors::ink, 22));
    // QCalendarWidget paints Saturday and Sunday red unless their formats are set.
    QTextCharFormat weekend;
    weekend.setForeground(AppColors::ink);
    calendar.setWeekdayTextFormat(Qt::Saturday, weekend);
    calendar.setWeekdayTextFormat(Qt::Sunday, weekend);
    QTextCharFormat heading;
    heading.setForeground(AppColors::slate);
    heading.setFontWeight(QFont::DemiBold);
    calendar.setHeaderTextFormat(heading);
}

} // namespace

DatePickerDialog::DatePickerDialog(QDate initial, QWidget* parent) : QDialog(parent, Qt::Popup) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    _calendar = new QCalendarWidget(this);
    _calendar->setDateRange(firstDate(), lastDate());
    // The range bounds the selection: an initial 31 Dec 1999 becomes 1 Jan 2000.
    _calendar->setSelectedDate(initial);
    _calendar->setGridVisible(false);
    _calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    styleCalendar(*_calendar);
    layout->addWidget(_calendar);
    connect(_calendar, &QCalendarWidget::clicked, this, &QDialog::accept);
    connect(_calendar, &QCalendarWidget::activated, this, &QDialog::accept);
    // The arrows move through the days as soon as the calendar opens.
    setFocusProxy(_calendar);
}

void DatePickerDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    _calendar->setFocus(Qt::PopupFocusReason);
}

QDate DatePickerDialog::pickedDate() const {
    return _calendar->selectedDate();
}

void DatePickerDialog::placeUnder(const QWidget* anchor) {
    // Measured in the style sheet's fonts and margins, as it will show.
    ensurePolished();
    _calendar->ensurePolished();
    // Comes before size() is read, as the position is worked out from the final size.
    adjustSize();
    setGeometry(QRect(popupPlace(anchor, size(), 4), size()));
}
