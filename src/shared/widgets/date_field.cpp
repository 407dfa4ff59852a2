/*
 * Lets a date be typed into a box or picked from a calendar, and holds it as an optional value.
 * Typed text goes through takeTyped and a picked date through pick; both end in setValue, which
 * rewrites the box and clears the message, and then in the change callback. Text that cannot be
 * read leaves the value alone and shows a message, which the two free functions collect for a
 * whole form.
 */
#include "shared/widgets/date_field.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/widgets/date_picker_dialog.h"
#include "shared/widgets/dialog_outcome.h"
#include "shared/widgets/field_frame.h"
#include "shared/widgets/picker_keys.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString shownFormat = "d MMM yyyy";
const QString notADate = "Enter a date like 18 Dec 2026 or 2026-12-18";

// A fixed locale, so that "Dec" is written and read alike whatever the system's language.
QLocale usEnglish() { return QLocale(QLocale::English, QLocale::UnitedStates); }

QString displayDate(const QDate& date) { return usEnglish().toString(date, shownFormat); }

// A typed date, in the form shown or as year-month-day, within the calendar's range.
std::optional<QDate> readDate(const QString& text) {
    QDate date = usEnglish().toDate(text, shownFormat);
    if (!date.isValid())
        date = QDate::fromString(text, Qt::ISODate);
    // A real date outside the calendar's range is refused just like text that is no date.
    if (!date.isValid() || date < DatePickerDialog::firstDate() || date > DatePickerDialog::lastDate())
        return std::nullopt;
    return date;
}

// The keys reach the calendar from the box, so its buttons are no stops of their own.
QPushButton* endButton(const char* glyph, int size, QWidget* parent) {
    QPushButton* button = fieldIconButton();
    button->setParent(parent);
    button->setIcon(icon(glyph, AppColors::slate, size));
    button->setIconSize(QSize(size, size));
    // A click also leaves the focus in the box, so it does not finish the editing there;
    // openPicker takes the typed text itself.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

bool isReturn(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

// Only the clock's address is kept, so the clock must outlive the field.
DateField::DateField(const QString& label, std::optional<QDate> value, ChangeAction onChanged, bool clearable,
                     const Clock& clock, QWidget* parent)
    : QWidget(parent), _label(label), _value(value), _onChanged(std::move(onChanged)), _clearable(clearable),
      _clock(&clock) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QVBoxLayout* layout = labelledColumn(this, label);
    _edit = new QLineEdit;
    _edit->setPlaceholderText("Not set");
    _frame = new FieldFrame(_edit, this);
    layout->addWidget(_frame);
    _frame->setTrailing(trailingIcons());
    _message = new QLabel(this);
    _message->setProperty("fieldError", true);
    _message->setWordWrap(true);
    _message->hide();
    layout->addWidget(_message);
    _edit->installEventFilter(this);
    // textEdited fires for the user's edits but not for setText, so showing a value does not pass
    // through here.
    connect(_edit, &QLineEdit::textEdited, this, [this] { showMessage(std::nullopt); });
    connect(_edit, &QLineEdit::editingFinished, this, [this] { takeTyped(); });
    // Needs the box, the frame, the message and the clear button, so it runs after all of them
    // exist.
    showValue();
}

// The box loses the focus while its children go, and what it finishes then is for nobody.
DateField::~DateField() { _edit->disconnect(this); }

// The clear button stays in the box while hidden, so it is never deleted inside its own click.
QWidget* DateField::trailingIcons() {
    auto* icons = new QWidget;
    auto* row = new QHBoxLayout(icons);
    row->setContentsMargins(0, 0, 0, 0);
    _clearButton = endButton("close", 18, icons);
    _calendarButton = endButton("calendar_today", 20, icons);
    row->addWidget(_clearButton);
    row->addWidget(_calendarButton);
    connect(_clearButton, &QPushButton::clicked, this, [this] {
        setValue(std::nullopt);
        if (_onChanged)
            _onChanged(std::nullopt);
    });
    connect(_calendarButton, &QPushButton::clicked, this, &DateField::openPicker);
    return icons;
}

// Does not run _onChanged. The callers here that report a change do so afterwards, so the callback
// finds the new value in place.
void DateField::setValue(std::optional<QDate> value) {
    _value = value;
    showValue();
}

void DateField::showValue() {
    _edit->setText(_value ? displayDate(*_value) : QString());
    showMessage(std::nullopt);
    _clearButton->setVisible(_clearable && _value);
}

QString DateField::displayedText() const {
    return _edit->text().isEmpty() ? _edit->placeholderText() : _edit->text();
}

std::optional<QString> DateField::error() const {
    // Asks for the label's own hidden flag, because isVisible would also be false for a message on
    // a page that is not on screen.
    if (_message->isHidden())
        return std::nullopt;
    return _message->text();
}

std::optional<QString> DateField::problem() const {
    const std::optional<QString> message = error();
    if (!message)
        return std::nullopt;
    // With the label "Due" this reads "Due: Enter a date like 18 Dec 2026 or 2026-12-18."
    return _label.isEmpty() ? *message + "." : _label + ": " + *message + ".";
}

std::optional<QString> datesProblem(QWidget* root) {
    for (const DateField* field : root->findChildren<DateField*>())
        if (std::optional<QString> problem = field->problem())
            return problem;
    return std::nullopt;
}

std::optional<QString> takeTypedDates(QWidget* root) {
    // Every field takes its text before any problem is returned, so all unreadable dates show
    // their message, not just the first.
    for (DateField* field : root->findChildren<DateField*>())
        field->takeTyped();
    return datesProblem(root);
}

void DateField::showMessage(const std::optional<QString>& message) {
    _message->setText(message.value_or(""));
    _message->setVisible(message.has_value());
    _frame->setError(message.has_value());
}

// Returns false only for text that cannot be read; the value then stays as it was and the text
// stays in the box to be corrected.
bool DateField::takeTyped() {
    const QString typed = _edit->text().trimmed();
    // Leaving the box unchanged reports nothing. For 18 December 2026 the text "18 Dec 2026" stops
    // here, while "2026-12-18" differs as text, so it goes on, is reported and is rewritten in the
    // shown form.
    if (typed == (_value ? displayDate(*_value) : QString()))
        return true;
    // A field that cannot be cleared puts its old date back when emptied, and that counts as
    // taken.
    if (typed.isEmpty() && !_clearable) {
        showValue();
        return true;
    }
    const std::optional<QDate> date = typed.isEmpty() ? std::nullopt : readDate(typed);
    if (!typed.isEmpty() && !date) {
        showMessage(notADate);
        return false;
    }
    setValue(date);
    if (_onChanged)
        _onChanged(date);
    return true;
}

QPushButton* DateField::clearButton() const {
    // Asks whether the button would show if the frame did, so the answer holds before the window
    // is on screen.
    return _clearButton->isVisibleTo(_frame) ? _clearButton : nullptr;
}

QCalendarWidget* DateField::pickerCalendar() const {
    return _picker ? _picker->calendar() : nullptr;
}

QDate DateField::today() const {
    const std::chrono::year_month_day day = _clock->today();
    return {static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
            static_cast<int>(static_cast<unsigned>(day.day()))};
}

void DateField::openPicker() {
    // One calendar at a time: further clicks do nothing while it is open.
    if (_picker || !isEnabled())
        return;
    // Taken first, so the calendar opens on the date just typed. Unreadable text does not stop it;
    // it then opens on the old value, or on today without one.
    takeTyped();
    pick();
}

QCoro::Task<> DateField::pick() {
    // The field or the dialog may be deleted during the wait below. The guarded pointers turn null
    // then, and the coroutine ends without touching a member.
    QPointer<DateField> self = this;
    QPointer<DatePickerDialog> dialog = new DatePickerDialog(_value.value_or(today()), this);
    _picker = dialog;
    dialog->placeUnder(_frame);
    dialog->open();
    const std::optional<int> result = co_await DialogOutcome(dialog.data());
    if (!self || !dialog)
        co_return;
    const QDate picked = dialog->pickedDate();
    // Cleared before the result is looked at, so the calendar can be opened again after a cancel
    // too.
    _picker = nullptr;
    dialog->deleteLater();
    if (result != QDialog::Accepted)
        co_return;
    setValue(picked);
    if (_onChanged)
        _onChanged(picked);
}

bool DateField::eventFilter(QObject* watched, QEvent* event) {
    // Returning true keeps the key from the box; false lets the box handle it as usual.
    if (watched == _edit && event->type() == QEvent::KeyPress)
        return handleKey(static_cast<const QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

// Return takes what was typed and then does what Return does in the form around it;
// a date that cannot be read keeps the Return here, with its message.
bool DateField::handleKey(const QKeyEvent* event) {
    if (opensPicker(event)) {
        openPicker();
        return true;
    }
    // A Return passed on makes the box finish editing, which runs takeTyped once more. By then the
    // text matches the value, so the change is not reported twice.
    if (isReturn(event))
        return !takeTyped();
    return false;
}
