#include "shared/widgets/date_field.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/widgets/date_picker_dialog.h"
#include "shared/widgets/field_frame.h"

#include <QCoroSignal>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QString displayDate(const QDate& date) {
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, "d MMM yyyy");
}

QLabel* calendarIcon(QWidget* parent) {
    auto* glyph = new QLabel(parent);
    glyph->setPixmap(Icons::pixmap("calendar_today", AppColors::slate, 20));
    glyph->setFixedSize(20, 20);
    return glyph;
}

QPushButton* clearIcon(QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setProperty("kind", "icon");
    button->setIcon(icon("close", AppColors::slate, 18));
    button->setIconSize(QSize(18, 18));
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

bool isActivationKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

bool isTap(const QWidget* box, const QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    return mouse->button() == Qt::LeftButton && box->rect().contains(mouse->position().toPoint());
}

} // namespace

DateField::DateField(const QString& label, std::optional<QDate> value, ChangeAction onChanged, bool clearable,
                     const Clock& clock, QWidget* parent)
    : QWidget(parent), _value(value), _onChanged(std::move(onChanged)), _clearable(clearable),
      _clock(&clock) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QVBoxLayout* layout = labelledColumn(this, label);
    _text = new QLabel;
    _text->setFocusPolicy(Qt::StrongFocus);
    _frame = new FieldFrame(_text, this);
    _frame->setCursor(Qt::PointingHandCursor);
    layout->addWidget(_frame);
    _frame->setTrailing(trailingIcons());
    _frame->installEventFilter(this);
    _text->installEventFilter(this);
    showValue();
}

// Both end icons stay in the box and only one shows, so the clear button is never
// deleted inside its own click.
QWidget* DateField::trailingIcons() {
    auto* icons = new QWidget;
    auto* row = new QHBoxLayout(icons);
    row->setContentsMargins(0, 0, 0, 0);
    _calendarIcon = calendarIcon(icons);
    _clearButton = clearIcon(icons);
    row->addWidget(_calendarIcon);
    row->addWidget(_clearButton);
    connect(_clearButton, &QPushButton::clicked, this, [this] {
        setValue(std::nullopt);
        if (_onChanged)
            _onChanged(std::nullopt);
    });
    return icons;
}

void DateField::setValue(std::optional<QDate> value) {
    _value = value;
    showValue();
}

void DateField::showValue() {
    _text->setText(_value ? displayDate(*_value) : "Not set");
    // The grey of hint text while there is no date.
    _text->setProperty("affix", !_value.has_value());
    _text->style()->unpolish(_text);
    _text->style()->polish(_text);
    const bool clearable = _clearable && _value;
    _clearButton->setVisible(clearable);
    _calendarIcon->setVisible(!clearable);
}

QString DateField::displayedText() const {
    return _text->text();
}

QPushButton* DateField::clearButton() const {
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
    if (!_picker && isEnabled())
        pick();
}

QCoro::Task<> DateField::pick() {
    QPointer<DateField> self = this;
    QPointer<DatePickerDialog> dialog = new DatePickerDialog(_value.value_or(today()), this);
    _picker = dialog;
    dialog->placeUnder(_frame);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!self || !dialog)
        co_return;
    const QDate picked = dialog->pickedDate();
    dialog->deleteLater();
    if (result != QDialog::Accepted)
        co_return;
    setValue(picked);
    if (_onChanged)
        _onChanged(picked);
}

bool DateField::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == _frame && isTap(_frame, event)) || (watched == _text && isActivationKey(event))) {
        openPicker();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
